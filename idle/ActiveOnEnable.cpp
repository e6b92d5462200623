/*
 * Each event works one way only: enabling never switches DisableObject back on, and disabling
 * leaves activeObject as it is. An object in both lists follows this one both ways.
 */
#include "idle/ActiveOnEnable.h"

#include "engine/core/GameObject.h"

void ActiveOnEnable::OnEnable() {
    for (auto& go : activeObject)
        if (go) go->SetActive(true);
}

void ActiveOnEnable::OnDisable() {
    for (auto& go : DisableObject)
        if (go) go->SetActive(false);
}

void Spawner::Start() {
    if (!studentTemplate) return;
    for (int i = 0; i < numberOfStudents; ++i)
        studentTemplate.Instantiate(nullptr);
}
