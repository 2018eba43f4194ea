// The touch drag and glide shared by the level-map cameras that slide along world z
// (CameraMove and CameraMove1).
//
// The map is a long strip of level markers; the camera moves along z only and keeps its x and
// y. One finger drags it (a finger moving up the screen moves the camera towards smaller z),
// and after the finger lifts the last drag step keeps going and dies away with
// `inertiaDamping`. Both motions are clamped to [initialZ, maxZ], the near limit tested last so
// it wins if a scene sets the limits crossed. The glide speed is not reset at a limit: the
// camera rests against it until the speed has died away.
//
// The fields are the controllers' own (the derived classes list them in their Reflect, under
// their names and in their order), so this base holds no state of its own.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/runtime/game_object.h"

namespace offramp::game {

class LevelManagerForMenu;

class MapDragCamera : public Component {
   public:
    // Scale from finger travel in pixels to world units, applied with the frame delta time.
    float dragSpeed = 0.1f;
    // Rate per second at which the glide after a drag dies away.
    float inertiaDamping = 5;
    // The last drag step in world units per frame; the glide speed.
    float velocityZ = 0;
    // A finger went down and has not been lifted.
    bool isDragging = false;
    // Screen position of the finger at the last processed frame.
    Vec2 dragOrigin;
    // The z most recently computed for the camera.
    float newZ = 0;
    // The glide back to the current level has started.
    bool isMovingBack = false;
    // Dragging is allowed.
    bool startDrag = true;
    // The near limit: the camera's z when the menu opened.
    float initialZ = 0;
    // The z of the current level's position on the map.
    float targetZ = 0;
    // Anchor objects along the map; their world z values are camera targets.
    std::vector<Ref<GameObject>> levelPositions;
    // The marker set.
    Ref<LevelManagerForMenu> LM;
    // The far limit of the camera's z.
    float maxZ = 0;
    // The level index the map shows.
    int temp = 0;

    // Glide speeds at or below this count as stopped.
    static constexpr float kGlideStopSpeed = 0.01f;

    // Describes the motion fields for a derived class, under their names and in their order
    // (dragSpeed to temp).
    template <class T>
    static void ReflectMotion(ClassBuilder<T>& c) {
        c.Field("dragSpeed", static_cast<float T::*>(&T::dragSpeed));
        c.Field("inertiaDamping", static_cast<float T::*>(&T::inertiaDamping));
        c.Field("velocityZ", static_cast<float T::*>(&T::velocityZ));
        c.Field("isDragging", static_cast<bool T::*>(&T::isDragging));
        c.Field("dragOrigin", static_cast<Vec2 T::*>(&T::dragOrigin));
        c.Field("newZ", static_cast<float T::*>(&T::newZ));
        c.Field("isMovingBack", static_cast<bool T::*>(&T::isMovingBack));
        c.Field("startDrag", static_cast<bool T::*>(&T::startDrag));
        c.Field("initialZ", static_cast<float T::*>(&T::initialZ));
        c.Field("targetZ", static_cast<float T::*>(&T::targetZ));
        c.Field("levelPositions",
                static_cast<std::vector<Ref<GameObject>> T::*>(&T::levelPositions));
        c.Field("LM", static_cast<Ref<LevelManagerForMenu> T::*>(&T::LM));
        c.Field("maxZ", static_cast<float T::*>(&T::maxZ));
        c.Field("temp", static_cast<int T::*>(&T::temp));
    }

   protected:
    // Reads the first touch (only while `startDrag`) and moves the camera by its drag.
    void DragInput();
    // Continues the last drag step while no finger drags, dying away with `inertiaDamping`.
    void Glide();
    // The candidate z limited to the map: `maxZ` first, then `initialZ`.
    float ClampToMap(float z) const;
    // The camera's z.
    float CameraZ() const;
    // Moves the camera to `z`, keeping its x and y.
    void SetCameraZ(float z);
    // The world z of anchor `index`, or false when there is no such (live) anchor.
    bool AnchorZ(int index, float& z) const;
    // Asks the marker set to highlight the current level after `delay` seconds; a map without
    // a marker set logs it and highlights nothing.
    void HighlightAfter(float delay, const char* owner);
};

}  // namespace offramp::game
