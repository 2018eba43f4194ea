// The editor's picture of the board being made: the roads, the vehicles standing on them, the
// hurdles, and the roads running on past the edge where routes leave.
//
// An edit changes one vehicle (placed, turned, moved or removed) or one hurdle, and with it at
// most the run-outs of the exits it used. Building a vehicle's body, arrow and tap box costs
// far more than comparing two boards, so the picture keeps what it drew and builds only what
// differs from the board it showed last; the rest stays, renamed where a removal renumbered
// the vehicles after it. A new template draws it whole.
#pragma once

#include <string>
#include <vector>

#include "game/level/level_file.h"

namespace offramp {
class GameObject;
class Scene;
}  // namespace offramp

namespace offramp::game::editor {

class BoardPicture {
   public:
    // Shows `board` (a draft's: every vehicle on a route off the board) under `parent`,
    // building only what the board shown before lacks and removing what it no longer has.
    // Every drawn vehicle stands where the board puts it afterwards (a drag is undone).
    void Show(Scene& scene, const level::LevelFile& board, GameObject* parent);
    // The object drawn for the board's vehicle `index`, or null.
    GameObject* Vehicle(int index) const;
    // The parts the last Show built: vehicles, hurdles and run-outs, or everything after a
    // new template (the roads count one).
    int lastBuilt() const { return lastBuilt_; }

   private:
    struct Drawn {
        GameObject* object = nullptr;
        level::CarSpec car;  // vehicles
        level::Cell cell;    // hurdles and run-outs
        level::Heading heading = level::Heading::North;
    };
    void Clear();

    GameObject* root_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<std::string> roads_;
    std::vector<Drawn> vehicles_, hurdles_, runOuts_;
    int lastBuilt_ = 0;
};

}  // namespace offramp::game::editor
