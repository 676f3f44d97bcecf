#pragma once

#include "engine/base/Types.h"
#include "engine/render/Material.h"

// The game's one low-poly palette: every builder takes its colours and surfaces from here, so the
// streets, the garage and the cars keep one night mood. Surfaces are shared by name through the
// render world's material library (content/models/ModelKit.h), so a look defined here is one
// material however many objects use it.
namespace content::palette {

using engine::Color;

// Night sky and air: deep blue, fog the same colour as the sky so far things sink into it.
inline constexpr Color kSky{0.035f, 0.055f, 0.13f, 1};
inline constexpr Color kFog{0.045f, 0.065f, 0.15f, 1};
inline constexpr float kFogDensity = 0.028f;  // exponential squared: about 30 % left at 40 m
inline constexpr Color kAmbient{0.19f, 0.21f, 0.32f, 1};
inline constexpr Color kMoonlight{0.62f, 0.68f, 0.92f, 1};
inline constexpr float kMoonlightIntensity = 0.55f;
inline constexpr engine::Vector3 kMoonlightEuler{40, 20, 0};

// A surface: colour, added glow, lit or not, blending and gloss.
struct Look {
    const char* name;
    Color color;
    Color emission{0, 0, 0, 1};
    engine::Shading shading = engine::Shading::Lit;
    engine::RenderMode mode = engine::RenderMode::Opaque;
    float smoothness = 0.15f;
    bool doubleSided = false;
};

using engine::RenderMode;
using engine::Shading;
inline constexpr Color kNoGlow{0, 0, 0, 1};
inline constexpr Shading kLit = Shading::Lit;
inline constexpr Shading kUnlit = Shading::Unlit;
inline constexpr RenderMode kOpaque = RenderMode::Opaque;

// clang-format off
// Street.
inline constexpr Look kAsphalt{"Asphalt", {0.15f, 0.155f, 0.17f, 1}, kNoGlow, kLit, kOpaque, 0.25f};
inline constexpr Look kRoadPaint{"RoadPaint", {0.78f, 0.76f, 0.66f, 1}};
inline constexpr Look kPavement{"Pavement", {0.38f, 0.38f, 0.4f, 1}};
inline constexpr Look kKerb{"Kerb", {0.66f, 0.66f, 0.66f, 1}};
inline constexpr Look kWallBrick{"WallBrick", {0.46f, 0.24f, 0.19f, 1}};
inline constexpr Look kWallSand{"WallSand", {0.56f, 0.48f, 0.37f, 1}};
inline constexpr Look kWallConcrete{"WallConcrete", {0.36f, 0.39f, 0.44f, 1}};
inline constexpr Look kWallTeal{"WallTeal", {0.22f, 0.33f, 0.36f, 1}};
inline constexpr Look kWallOchre{"WallOchre", {0.6f, 0.42f, 0.22f, 1}};
// Cornices, awnings and the unlit windows: one dark glossy surface.
inline constexpr Look kBuildingDark{"BuildingDark", {0.09f, 0.1f, 0.15f, 1}, kNoGlow, kLit, kOpaque, 0.6f};
// Lit windows in two warm yellows, drawn as they are (the night does not darken a lamp-lit room).
inline constexpr Look kWindowWarm{"WindowWarm", {1.0f, 0.8f, 0.42f, 1}, kNoGlow, kUnlit};
inline constexpr Look kWindowPale{"WindowPale", {0.98f, 0.9f, 0.62f, 1}, kNoGlow, kUnlit};
inline constexpr Look kNeonPink{"NeonPink", {1.0f, 0.3f, 0.62f, 1}, kNoGlow, kUnlit};
inline constexpr Look kNeonCyan{"NeonCyan", {0.3f, 0.9f, 1.0f, 1}, kNoGlow, kUnlit};
inline constexpr Look kMetalDark{"MetalDark", {0.17f, 0.18f, 0.2f, 1}, kNoGlow, kLit, kOpaque, 0.5f};
// Sodium lamps: warm orange heads, their light, and the pool it leaves on the ground.
inline constexpr Look kSodiumLamp{"SodiumLamp", {1.0f, 0.66f, 0.28f, 1}, kNoGlow, kUnlit};
inline constexpr Color kSodiumLight{1.0f, 0.62f, 0.3f, 1};
inline constexpr float kSodiumIntensity = 1.6f;
inline constexpr float kSodiumRange = 13;
inline constexpr Look kLampPool{"LampPool", {0.12f, 0.07f, 0.026f, 1}, kNoGlow, kUnlit, RenderMode::Additive};
inline constexpr Look kTreeTrunk{"TreeTrunk", {0.22f, 0.16f, 0.12f, 1}};
inline constexpr Look kTreeLeaves{"TreeLeaves", {0.12f, 0.24f, 0.16f, 1}};
inline constexpr Look kHydrantRed{"HydrantRed", {0.7f, 0.1f, 0.08f, 1}, kNoGlow, kLit, kOpaque, 0.4f};
inline constexpr Look kBinGreen{"BinGreen", {0.16f, 0.3f, 0.2f, 1}};
inline constexpr Look kSignalRed{"SignalRed", {1.0f, 0.15f, 0.1f, 1}, kNoGlow, kUnlit};
inline constexpr Look kChromaGreen{"ChromaGreen", {0.0f, 0.8f, 0.2f, 1}, kNoGlow, kUnlit};

// Cars (the paint is a material per colour, made from the model's colour list).
inline constexpr Look kCarTrim{"CarTrim", {0.07f, 0.07f, 0.08f, 1}, kNoGlow, kLit, kOpaque, 0.3f};
inline constexpr Look kCarGlass{"CarGlass", {0.14f, 0.19f, 0.29f, 1}, kNoGlow, kLit, kOpaque, 0.9f};
inline constexpr Look kCarChrome{"CarChrome", {0.78f, 0.79f, 0.82f, 1}, kNoGlow, kLit, kOpaque, 0.8f};
inline constexpr Look kHeadlight{"Headlight", {1.0f, 0.96f, 0.82f, 1}, kNoGlow, kUnlit};
inline constexpr Look kTaillight{"Taillight", {0.85f, 0.06f, 0.05f, 1}, kNoGlow, kUnlit};
inline constexpr Look kTyre{"Tyre", {0.06f, 0.06f, 0.065f, 1}};
inline constexpr Look kRim{"Rim", {0.62f, 0.63f, 0.66f, 1}, kNoGlow, kLit, kOpaque, 0.6f};
inline constexpr float kPaintSmoothness = 0.65f;
// Paint darkens toward the sills, so a car's flat sides and ends shade from top to bottom.
inline constexpr float kPaintFootShade = 0.55f;

// Garage: a workshop lit by its own lamps (point lights), its surfaces given a touch of warm
// glow so it never falls as dark as the street outside.
inline constexpr Look kGarageFloor{"GarageFloor", {0.3f, 0.3f, 0.32f, 1}, {0.03f, 0.025f, 0.02f, 1}, kLit, kOpaque, 0.35f};
inline constexpr Look kGarageFloorPaint{"GarageFloorPaint", {0.7f, 0.56f, 0.12f, 1}};
inline constexpr Look kGarageWall{"GarageWall", {0.5f, 0.44f, 0.38f, 1}, {0.05f, 0.04f, 0.03f, 1}};
inline constexpr Look kGarageWallLow{"GarageWallLow", {0.3f, 0.34f, 0.38f, 1}, {0.02f, 0.02f, 0.02f, 1}};
inline constexpr Look kGarageRoof{"GarageRoof", {0.3f, 0.3f, 0.32f, 1}, {0.03f, 0.03f, 0.03f, 1}};
inline constexpr Look kGarageSteel{"GarageSteel", {0.22f, 0.3f, 0.42f, 1}, {0.02f, 0.02f, 0.02f, 1}, kLit, kOpaque, 0.5f};
inline constexpr Look kGarageDoor{"GarageDoor", {0.5f, 0.52f, 0.55f, 1}, {0.04f, 0.04f, 0.04f, 1}, kLit, kOpaque, 0.4f};
inline constexpr Look kShelfWood{"ShelfWood", {0.5f, 0.34f, 0.2f, 1}, {0.04f, 0.03f, 0.02f, 1}};
inline constexpr Look kCardboard{"Cardboard", {0.62f, 0.46f, 0.28f, 1}, {0.04f, 0.03f, 0.02f, 1}};
inline constexpr Look kToolRed{"ToolRed", {0.72f, 0.12f, 0.1f, 1}, {0.04f, 0.01f, 0.01f, 1}, kLit, kOpaque, 0.5f};
inline constexpr Look kStripLight{"StripLight", {1.0f, 0.96f, 0.86f, 1}, kNoGlow, kUnlit};
inline constexpr Color kWorkLight{1.0f, 0.92f, 0.78f, 1};
inline constexpr float kWorkLightIntensity = 0.9f;
inline constexpr float kWorkLightRange = 9;
// Over the garage's bay: whiter and stronger than the work lights, and short, so it lights the
// parked car and little else.
inline constexpr Color kCarKeyLight{1.0f, 0.97f, 0.92f, 1};
inline constexpr float kCarKeyLightIntensity = 1.8f;
inline constexpr float kCarKeyLightRange = 5.5f;
// The player's torch at the car: a cool white, bright enough to read a black door by.
inline constexpr Color kWorkTorch{0.92f, 0.95f, 1.0f, 1};
inline constexpr float kWorkTorchIntensity = 1.0f;
inline constexpr float kWorkTorchRange = 3.5f;
inline constexpr Look kGarageWindow{"GarageWindow", {0.08f, 0.12f, 0.26f, 1}, kNoGlow, kUnlit};
// clang-format on

// Paint colours of the stealable models; the first is the one a car shows until the mission
// paints it.
inline constexpr Color kHatchbackPaints[] = {
    {0.78f, 0.1f, 0.12f, 1},   // cherry red
    {0.25f, 0.55f, 0.85f, 1},  // sky blue
    {0.55f, 0.78f, 0.2f, 1},   // lime
    {0.9f, 0.9f, 0.88f, 1},    // white
    {0.95f, 0.75f, 0.12f, 1},  // yellow
};
inline constexpr Color kSedanPaints[] = {
    {0.62f, 0.64f, 0.68f, 1},  // silver
    {0.1f, 0.16f, 0.38f, 1},   // navy
    {0.17f, 0.17f, 0.19f, 1},  // black (a soft black: darker paint loses the car's shape at night)
    {0.45f, 0.07f, 0.12f, 1},  // burgundy
    {0.12f, 0.32f, 0.2f, 1},   // forest green
};
inline constexpr Color kMuscleCarPaints[] = {
    {0.95f, 0.42f, 0.06f, 1},  // orange
    {0.17f, 0.17f, 0.19f, 1},  // black, as the sedan's
    {0.7f, 0.05f, 0.06f, 1},   // crimson
    {0.12f, 0.25f, 0.7f, 1},   // royal blue
    {0.96f, 0.8f, 0.1f, 1},    // yellow
    {0.2f, 0.45f, 0.3f, 1},    // racing green
};

}  // namespace content::palette
