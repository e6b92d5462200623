#pragma once

// Copies the old per-outfit keys ("SkinUnlocked" + n) to the current
// teacher's keys ("SkinUnlocked" + teacher + n). Idempotent: the old keys
// stay, so the splash runs it on every start.
void MigrateSkinKeys();
