#pragma once
// The order the planet's pieces are drawn in (sorting order within the default sorting layer), back to front.
// The ball, the golfer and the effects draw above 0.
namespace WorldDrawOrder {
constexpr int Sky = -1000;
constexpr int Sun = -980;
constexpr int FarClouds = -950;
constexpr int Mountains = -920;
constexpr int FarHills = -900;
constexpr int NearClouds = -850;
constexpr int NearHills = -800;
constexpr int Birds = -700;
constexpr int InnerGrass = -600;
constexpr int Ground = -500;
constexpr int Turf = -420;
constexpr int Surface = -400; // fairway, hills, borders
constexpr int Bunker = -390;
constexpr int Green = -380;
constexpr int Water = -370;
constexpr int Sparkles = -360;
constexpr int Shade = -350;
constexpr int Cup = -300;
constexpr int Obstacles = -250;
constexpr int OuterGrass = -200;
constexpr int TopGrass = -190;
constexpr int Flag = -180;
} // namespace WorldDrawOrder
