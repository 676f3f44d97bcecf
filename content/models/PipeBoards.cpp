/*
 * Turns tables of pipe pieces into board templates and builds the tray on which a puzzle uses
 * them. RegisterPipeBoards registers one template per table entry and collects the template
 * pointers by difficulty in a shared config. When such a template is built, BuildLayout fetches
 * the shared materials and BuildPiece makes each piece with its tubes, joints, colliders, sound
 * and PowerPipe. AddPipeBoard places no pieces: it makes the tray and a holder whose PipePuzzle
 * receives the assets, so registration has to come first. Meshes are shared by name through the
 * render world, so one name must stand for one shape.
 */
#include "content/models/PipeBoards.h"

#include <memory>
#include <vector>

#include "content/audio/GameClips.h"
#include "content/models/Effects.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "game/hotwire/PipePuzzle.h"
#include "game/hotwire/PipePuzzleConfig.h"
#include "game/hotwire/PowerPipe.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;
using palette::kLit;
using palette::kNoGlow;
using palette::kOpaque;

// clang-format off
constexpr palette::Look kTile{"PipeTile", {0.09f, 0.1f, 0.12f, 1}, kNoGlow, kLit, kOpaque, 0.3f};
constexpr palette::Look kTray{"PipeTray", {0.2f, 0.21f, 0.24f, 1}, kNoGlow, kLit, kOpaque, 0.5f};
constexpr palette::Look kPipeOff{"PipeOff", {0.36f, 0.38f, 0.42f, 1}, {0.02f, 0.02f, 0.025f, 1}, kLit, kOpaque, 0.6f};
constexpr palette::Look kPipeOn{"PipeOn", {0.55f, 1.0f, 0.35f, 1}, {0.3f, 0.7f, 0.12f, 1}, kLit, kOpaque, 0.6f};
constexpr palette::Look kSource{"PipeSource", {0.9f, 0.16f, 0.1f, 1}, {0.3f, 0.03f, 0.02f, 1}, kLit, kOpaque, 0.5f};
constexpr palette::Look kGoal{"PipeGoal", {1.0f, 0.78f, 0.15f, 1}, {0.25f, 0.17f, 0.02f, 1}, kLit, kOpaque, 0.5f};
// clang-format on

// One cell of a board; joints sit at the middle of the cell's edges.
constexpr float kCell = 0.028f;
constexpr float kTubeY = 0.006f;
// Small against the cell: touching pieces put their joints on the same point, while joints of one
// piece are at least 0.0198 apart, so spheres of this size overlap only where two pieces meet.
constexpr float kJointRadius = 0.002f;

// One bit per direction, so a piece's joints fit in one int: E | W is 5. Rows grow towards N,
// which is +z.
enum Dir : int { E = 1, N = 2, W = 4, S = 8 };
enum class PieceKind { Start, End, Straight, Elbow, Tee };

// Columns and rows count from zero. Entries that leave out the last value get joints 0, which
// JointsOf ignores for straights, elbows and tees because their kind fixes the joints.
struct Piece {
    PieceKind kind;
    int col;
    int row;
    int joints = 0;  // start and end only: the one joint's direction
};

// The name becomes the template's name. cols and rows serve only to centre the pieces; nothing
// checks the pieces against them, so they must match the table.
struct Layout {
    const char* name;
    int cols;
    int rows;
    std::vector<Piece> pieces;
};

using K = PieceKind;

// clang-format off
const std::vector<Layout> kBeginner = {
    {"PipesBeginnerLine", 3, 1, {{K::Start, 0, 0, E}, {K::Straight, 1, 0}, {K::End, 2, 0, W}}},
    {"PipesBeginnerStep", 3, 2, {{K::Start, 0, 0, E}, {K::Elbow, 1, 0}, {K::Elbow, 1, 1}, {K::End, 2, 1, W}}},
};
// Some pieces lie off the route. In the hook the route runs along row 0, up at column 2 and back
// to the end at column 1, so the straight at column 0 is never needed.
const std::vector<Layout> kEasy = {
    {"PipesEasyHook", 3, 2, {{K::Start, 0, 0, E}, {K::Straight, 1, 0}, {K::Elbow, 2, 0}, {K::Elbow, 2, 1},
                             {K::End, 1, 1, E}, {K::Straight, 0, 1}}},
    {"PipesEasyStep", 4, 2, {{K::Start, 0, 0, E}, {K::Elbow, 1, 0}, {K::Elbow, 1, 1}, {K::Straight, 2, 1},
                             {K::End, 3, 1, W}, {K::Tee, 2, 0}, {K::Elbow, 3, 0}}},
};
// Cells may stay empty: the bend has ten pieces for twelve cells, with nothing at column 3 in rows
// 0 and 1.
const std::vector<Layout> kMedium = {
    {"PipesMediumBend", 4, 3, {{K::Start, 0, 0, E}, {K::Straight, 1, 0}, {K::Elbow, 2, 0}, {K::Straight, 2, 1},
                               {K::Elbow, 2, 2}, {K::End, 3, 2, W}, {K::Tee, 1, 1}, {K::Elbow, 0, 1},
                               {K::Straight, 0, 2}, {K::Elbow, 1, 2}}},
    {"PipesMediumFork", 3, 3, {{K::Start, 0, 1, E}, {K::Tee, 1, 1}, {K::Elbow, 1, 0}, {K::End, 2, 0, W},
                               {K::Straight, 2, 1}, {K::Elbow, 0, 0}, {K::Elbow, 0, 2}, {K::Tee, 1, 2},
                               {K::Straight, 2, 2}}},
};
// Both layouts fill all twelve cells. The climb goes from the start at row 2 down to row 1,
// through the tee and the straight to column 3, then down into the end, whose joint points N.
const std::vector<Layout> kHard = {
    {"PipesHardClimb", 4, 3, {{K::Start, 0, 2, E}, {K::Elbow, 1, 2}, {K::Tee, 1, 1}, {K::Straight, 2, 1},
                              {K::Elbow, 3, 1}, {K::End, 3, 0, N}, {K::Straight, 0, 1}, {K::Elbow, 0, 0},
                              {K::Tee, 1, 0}, {K::Elbow, 2, 0}, {K::Tee, 2, 2}, {K::Straight, 3, 2}}},
    {"PipesHardLoop", 4, 3, {{K::Start, 3, 0, W}, {K::Straight, 2, 0}, {K::Straight, 1, 0}, {K::Elbow, 0, 0},
                             {K::Tee, 0, 1}, {K::Elbow, 0, 2}, {K::Straight, 1, 2}, {K::End, 2, 2, W},
                             {K::Tee, 1, 1}, {K::Elbow, 2, 1}, {K::Straight, 3, 1}, {K::Elbow, 3, 2}}},
};
// clang-format on

int JointsOf(const Piece& p) {
    // These are the joints before any turn of the piece: straight 5, elbow 3, tee 7. A start or
    // end has the joint its table entry gives.
    switch (p.kind) {
        case K::Straight:
            return E | W;
        case K::Elbow:
            return E | N;
        case K::Tee:
            return E | N | W;
        case K::Start:
        case K::End:
            return p.joints;
    }
    return 0;
}

// Expects a single direction bit. The default case stands for S, so a combined mask such as E | W
// would also come back as the S vector.
Vector3 DirVector(int dir) {
    switch (dir) {
        case E:
            return {1, 0, 0};
        case N:
            return {0, 0, 1};
        case W:
            return {-1, 0, 0};
        default:
            return {0, 0, -1};
    }
}

// Tubes from the cell's middle to each joint, with a hub where they meet.
engine::Mesh TubeMesh(int joints, const std::string& name) {
    engine::MeshBuilder b(name);
    AddCylinder(b, {0, kTubeY, 0}, 0.0055f, 0.006f, 10);
    for (int dir : {E, N, W, S}) {
        if (!(joints & dir))
            continue;
        const Vector3 d = DirVector(dir);
        // Each tube is half a cell long and centred a quarter cell out, so it runs from 0 to
        // 0.014, ending on the cell's edge where the neighbour's tube begins.
        const Vector3 mid = d * (kCell / 4) + Vector3(0, kTubeY, 0);
        // The box is aligned to the axes, so the long side is picked by axis; scaling by the
        // direction itself would give negative sizes for W and S.
        const Vector3 size = dir == E || dir == W ? Vector3(kCell / 2, 0.0065f, 0.0065f)
                                                  : Vector3(0.0065f, 0.0065f, kCell / 2);
        AddBox(b, mid, size);
    }
    return b.Build();
}

// At 0.94 of a cell the tile is 0.0263 wide, which leaves a gap of about 0.0017 between
// neighbours.
engine::Mesh TileMesh() {
    engine::MeshBuilder b("PipeTile");
    AddBox(b, {0, 0.0015f, 0}, {kCell * 0.94f, 0.003f, kCell * 0.94f});
    return b.Build();
}

// The source is a box and the goal a round cap, so they differ in shape as well as colour. Both
// reach up to 0.016, well above the hub's 0.009.
engine::Mesh CapMesh(bool source) {
    engine::MeshBuilder b(source ? "PipeSourceCap" : "PipeGoalCap");
    if (source)
        AddBox(b, {0, 0.009f, 0}, {0.015f, 0.014f, 0.015f});
    else
        AddCylinder(b, {0, 0.009f, 0}, 0.008f, 0.014f, 12);
    return b.Build();
}

void BuildPiece(GameObject& board, const Layout& layout, const Piece& p,
                const std::shared_ptr<engine::Material>& on,
                const std::shared_ptr<engine::Material>& off) {
    engine::RenderWorld& render = RenderOf(board);
    // Centres the board on its root. With four columns, column 0 lands at -1.5 cells (-0.042) and
    // column 3 at +1.5 cells; dividing as float keeps the half cell.
    const float x = (static_cast<float>(p.col) - static_cast<float>(layout.cols - 1) / 2) * kCell;
    const float z = (static_cast<float>(p.row) - static_cast<float>(layout.rows - 1) / 2) * kCell;
    // Column and row are joined without a separator, so names stay distinct as long as both are
    // single digits: column 1, row 2 gives Pipe12.
    GameObject& go = board.scene().CreateGameObject(
        "Pipe" + std::to_string(p.col) + std::to_string(p.row), &board.transform());
    go.transform().SetLocalPosition({x, 0, z});
    AddModel(go, "Tile", render.meshes.GetOrAdd("PipeTile", TileMesh),
             {LookMaterial(render, kTile)});
    const int joints = JointsOf(p);
    // The joint mask is part of the mesh name, so all straights share PipeTube5 while each other
    // shape gets its own mesh.
    const std::string tubeName = "PipeTube" + std::to_string(joints);
    GameObject& tube = AddModel(
        go, "Tube", render.meshes.GetOrAdd(tubeName, [&] { return TubeMesh(joints, tubeName); }),
        {off});
    auto& pipe = go.AddComponent<game::PowerPipe>();
    pipe.isStartingPipe = p.kind == K::Start;
    pipe.isEndPipe = p.kind == K::End;
    pipe.on_Mat = on;
    pipe.off_Mat = off;
    // Only the tube's renderer goes to the pipe together with the on and off materials; the tile
    // and cap are not handed over.
    pipe.pipeMesh = tube.GetComponent<engine::MeshRenderer>();
    for (int dir : {E, N, W, S}) {
        if (!(joints & dir))
            continue;
        // Joints are children of the piece, so they swing round with it when it turns and can meet
        // a different neighbour.
        GameObject& joint = board.scene().CreateGameObject("Joint", &go.transform());
        joint.transform().SetLocalPosition(DirVector(dir) * (kCell / 2) + Vector3(0, kTubeY, 0));
        joint.AddComponent<engine::SphereCollider>().radius = kJointRadius;
    }
    // Start and end pieces get a cap but neither the tag nor a box collider; the other kinds get
    // both and no cap.
    if (p.kind == K::Start || p.kind == K::End) {
        const bool source = p.kind == K::Start;
        AddModel(go, "Cap",
                 render.meshes.GetOrAdd(source ? "PipeSourceCap" : "PipeGoalCap",
                                        [source] { return CapMesh(source); }),
                 {LookMaterial(render, source ? kSource : kGoal)});
    } else {
        go.SetTag("Interactable");
        auto& col = go.AddComponent<engine::BoxCollider>();
        // The box covers the tile's footprint and stands from 0 to 0.014, enclosing the tubes,
        // whose tops are at 0.00925.
        col.size = {kCell * 0.94f, 0.014f, kCell * 0.94f};
        col.center = {0, 0.007f, 0};
    }
    auto& sound = go.AddComponent<engine::AudioSource>();
    // The end pipe's own clip is the board's connected chord, played after the arrival.
    if (p.kind == K::End)
        sound.SetClip(SharedGameClips().pipesComplete);
    pipe.audioSource = &sound;
    pipe.clips = {SharedGameClips().pipeTurn, SharedGameClips().pipePower};
}

void BuildLayout(GameObject& root, const Layout& layout) {
    engine::RenderWorld& render = RenderOf(root);
    // Fetched once per board, so all its pieces are given the same two materials.
    const auto on = LookMaterial(render, kPipeOn);
    const auto off = LookMaterial(render, kPipeOff);
    for (const Piece& p : layout.pieces)
        BuildPiece(root, layout, p, on, off);
}

// Each builder keeps a reference to its Layout and may run long after this returns. That works
// because the lists passed in are constants that live as long as the program; a temporary list
// would leave the references dangling. The returned pointers likewise need the registry to keep
// its templates in place.
std::vector<const engine::Template*> RegisterList(engine::TemplateRegistry& templates,
                                                  const std::vector<Layout>& layouts) {
    std::vector<const engine::Template*> list;
    for (const Layout& layout : layouts) {
        list.push_back(&templates.Add(layout.name,
                                      [&layout](GameObject& root) { BuildLayout(root, layout); }));
    }
    return list;
}

engine::Mesh TrayMesh() {
    engine::MeshBuilder b("PipeTray");
    AddBox(b, {0, 0.001f, 0}, {4 * kCell + 0.01f, 0.002f, 3 * kCell + 0.01f});
    return b.Build();
}

}  // namespace

PipeBoardAssets RegisterPipeBoards(engine::TemplateRegistry& templates) {
    auto config = std::make_shared<game::PipePuzzleConfig>();
    config->begginerPipes = RegisterList(templates, kBeginner);
    config->easyPipes = RegisterList(templates, kEasy);
    config->mediumPipes = RegisterList(templates, kMedium);
    config->hardPipes = RegisterList(templates, kHard);
    PipeBoardAssets assets;
    // The lists are filled through a pointer to a mutable config; from here on it is held as
    // const, so changes belong above this line.
    assets.config = std::move(config);
    assets.completeVFX = &templates.Add("PipesCompleteVFX", [](GameObject& root) {
        AddBurst(root, {.count = 26,
                        .lifetime = 0.5f,
                        .speed = 0.3f,
                        .size = 0.008f,
                        .endSize = 0.002f,
                        .from = {0.8f, 1.0f, 0.5f, 1},
                        .to = {0.3f, 0.9f, 0.2f, 0},
                        .gravity = 0.1f,
                        .shapeRadius = 0.04f});
    });
    return assets;
}

// The returned puzzle sits on the holder, not on the named base object. Position, turn and scale
// go on the base, so tray and holder follow them together.
game::PipePuzzle& AddPipeBoard(GameObject& parent, std::string name, const Placement& at,
                               const PipeBoardAssets& assets) {
    engine::RenderWorld& render = RenderOf(parent);
    GameObject& base = parent.scene().CreateGameObject(std::move(name), &parent.transform());
    base.transform().SetLocalPosition(at.position);
    base.transform().SetLocalEulerAngles(at.euler);
    base.transform().SetLocalScale(at.scale);
    AddModel(base, "Tray", render.meshes.GetOrAdd("PipeTray", TrayMesh),
             {LookMaterial(render, kTray)});
    // A layout is laid out upside down and turned about; the holder stands turned the other way
    // about its own z axis, so the pieces face up.
    GameObject& holder = base.scene().CreateGameObject("Holder", &base.transform());
    // Level with the top of the tray, which is 0.002 thick.
    holder.transform().SetLocalPosition({0, 0.002f, 0});
    holder.transform().SetLocalEulerAngles({0, 0, 180});
    auto& puzzle = holder.AddComponent<game::PipePuzzle>();
    puzzle.config = assets.config;
    puzzle.completeVFX = assets.completeVFX;
    return puzzle;
}

}  // namespace content
