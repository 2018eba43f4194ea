// The small scripts of the gameplay scene: the end points that take cars off the board, the
// level-complete screen's flying coin icons, the holder of the board that hint panels hide, and
// a value holder of the scene content.
#pragma once

#include "platform/runtime/collider.h"
#include "platform/runtime/game_object.h"

namespace offramp::game {

// A trigger volume where routes leave the board: a car entering it is removed and counted.
class EndPointScript : public Component {
    OFFRAMP_CLASS(EndPointScript)
   public:
    int Count = 0;
    static void Reflect(ClassBuilder<EndPointScript>& c) {
        c.Field("Count", &EndPointScript::Count);
    }
    // A car (tag "Car") reached the end of its route.
    void OnTriggerEnter(BoxCollider* other) override;
};

// A coin icon of the level-complete screen: waits `timer`, shows itself, flies to `finalPos`.
class StarMovement : public Component {
    OFFRAMP_CLASS(StarMovement)
   public:
    Ref<GameObject> finalPos;
    float timer = 0;
    static void Reflect(ClassBuilder<StarMovement>& c);
    // Remembers the start and starts the flight sequence.
    void Start() override;
    // Destroys the icon.
    void DestroyObjectEnd();

   private:
    Task Fly();
    Vec3 startPos;
};

// Shows and hides the board (`GamePlay`) for the hint panels.
class GamePlayManagement : public Component {
    OFFRAMP_CLASS(GamePlayManagement)
   public:
    static inline Ref<GamePlayManagement> instance;
    Ref<GameObject> GamePlay;
    static void Reflect(ClassBuilder<GamePlayManagement>& c);
    void Awake() override { ClaimInstance(instance, this); }
    // Shows / hides `GamePlay`.
    void EnableLevels();
    void DisableLevels();
};

// A value holder of the scene content; no rule reads it.
class PlayerValue : public Component {
    OFFRAMP_CLASS(PlayerValue)
   public:
    int counterValue = 0;
    static void Reflect(ClassBuilder<PlayerValue>& c) {
        c.Field("counterValue", &PlayerValue::counterValue);
    }
};

}  // namespace offramp::game
