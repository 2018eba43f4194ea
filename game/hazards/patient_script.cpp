#include "game/hazards/patient_script.h"

#include "game/audio/audiomanager.h"
#include "game/play/game_manager.h"

namespace offramp::game {

void PatientScript::Reflect(ClassBuilder<PatientScript>& c) {
    c.Instance(&PatientScript::Instance);
    c.Field("fire", &PatientScript::fire);
    c.Field("smoke", &PatientScript::smoke);
    c.Field("water", &PatientScript::water);
    c.Field("explosion", &PatientScript::explosion);
    c.Field("completeSmoke", &PatientScript::completeSmoke);
    c.Field("destroying", &PatientScript::destroying);
    c.Field("Counter", &PatientScript::Counter);
    c.Field("specialCarOnService", &PatientScript::specialCarOnService);
    c.Action("CarExplosion", &PatientScript::CarExplosion);
}

void PatientScript::Awake() { ClaimInstance(Instance, this); }

void PatientScript::CarExplosion() {
    if (specialCarOnService) return;
    GameManager* gm = GameManager::Instance.get();
    LevelInfo* e = gm ? gm->CurrentEntry() : nullptr;
    if (!e || e->movesForSpecialVehicle > 0) return;
    if (fire) fire->Stop();
    if (smoke) smoke->Stop();
    if (explosion) explosion->Play();
    destroying = true;
    StartCoroutine(DestroyObject());
}

Task PatientScript::DestroyObject() {
    Audiomanager* audio = nullptr;
    if (destroying) {
        co_await WaitForSeconds(0.5f);
        audio = Audiomanager::Instance.get();
        if (audio && audio->ambulanceClip) audio->ambulanceClip->Pause();
        destroying = false;
        gameObject()->SetActive(false);
        co_return;
    }
    co_await WaitForSeconds(3.0f);
    audio = Audiomanager::Instance.get();
    if (audio && audio->WinSound) audio->WinSound->Pause();
    if (audio && audio->ambulanceClip) audio->ambulanceClip->Pause();
    if (water) water->Stop();
    if (completeSmoke) completeSmoke->gameObject()->SetActive(true);
    gameObject()->SetActive(false);
}

}  // namespace offramp::game
