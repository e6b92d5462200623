#pragma once

#include "engine/core/Event.h"
#include "game/progress/ProgressEnums.h"

// The player's progress, read from and written to the preference store on
// every access (never cached), plus a few memory-only counters of the
// school mode that live for the process.
class GameData {
public:
    static int Cash();
    // Stores, then raises OnCashUpdate.
    static void SetCash(int value);
    static int Stars();
    static void SetStars(int value);
    static int DecoreNumber();
    // Raises OnStarsUpdate, as the stored counter always did.
    static void SetDecoreNumber(int value);
    // None (-1) until the teacher is chosen on the first run.
    static ::CharacterType CharacterType();
    static void SetCharacterType(::CharacterType value);

    static engine::Event<>& OnCashUpdate();
    static engine::Event<>& OnStarsUpdate();

    // Memory only: start values on every process start, kept across scenes.
    static inline int totalStudentWaitingForAdmission = 0;
    static inline int totalStudentInSchool = 0;
    static inline bool CanAdmission = true;
    static inline bool ComeBackFromGameSchool = false;

    // Back to the process-start values (tests).
    static void ResetMemoryState();
};
