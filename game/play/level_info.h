// LevelInfo: one entry of the level table `GameManager.Levels`: the layout root of a board and
// the counts the referee plays it by. Every value comes from the level content (the level
// builder fills it from the level file); the referee changes the counts as the level is played.
#pragma once

#include <functional>
#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp::game {

struct LevelInfo {
    OFFRAMP_CLASS(LevelInfo)
    // Root of the level's layout (roads, cars, end points, hazards).
    Ref<GameObject> LevelData;
    // The moves the level allows; no rule reads it.
    int totalMissions = 0;
    // Moves left.
    int currentMission = 0;
    // Moves left for the special vehicle; positive on boards without one (a move made at 0
    // blocks taps).
    int movesForSpecialVehicle = 0;
    // Cars still to leave before the level is passed.
    int CarCount = 0;
    // The level's cars; entry 0 is the car the tutorial starts with.
    std::vector<Ref<GameObject>> Cars;
    // Special vehicles in service order; entry 0 is the one every rule means.
    std::vector<Ref<GameObject>> SpecialCars;
    // 1 = the siren plays while a special vehicle waits.
    int ambulanceCountForSiren = 0;
    // Introduction pop-up: 1 ambulance, 2 taxi, 3 fire truck.
    int specialCarLevel = 0;

    // A layout's board, cars and hazards are placed under LevelData when the layout is first
    // needed, not when the scene is built: the referee keeps one layout of the table and
    // destroys the rest unseen. Empty once placed.
    std::function<void(LevelInfo&)> placeContent;
    // Places the content now if it is not there yet; Cars and SpecialCars are filled then.
    void PlaceContent() {
        if (!placeContent) return;
        auto place = std::move(placeContent);
        placeContent = nullptr;
        place(*this);
    }

    static void Reflect(ClassBuilder<LevelInfo>& c) {
        c.Field("LevelData", &LevelInfo::LevelData);
        c.Field("totalMissions", &LevelInfo::totalMissions);
        c.Field("currentMission", &LevelInfo::currentMission);
        c.Field("movesForSpecialVehicle", &LevelInfo::movesForSpecialVehicle);
        c.Field("CarCount", &LevelInfo::CarCount);
        c.Field("Cars", &LevelInfo::Cars);
        c.Field("SpecialCars", &LevelInfo::SpecialCars);
        c.Field("ambulanceCountForSiren", &LevelInfo::ambulanceCountForSiren);
        c.Field("specialCarLevel", &LevelInfo::specialCarLevel);
    }
};

}  // namespace offramp::game
