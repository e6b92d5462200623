#pragma once

#include "engine/core/GameObject.h"

// The fine panel of a wrong refusal. Each opening gets a ticket, so a late
// settlement (a reward that arrives after the fine was paid, or for a later
// pupil's panel) cannot close it twice.
class DoorFine {
public:
    bool open() const { return open_; }
    int ticket() const { return ticket_; }

    void Open(engine::GameObject* panel) {
        open_ = true;
        ++ticket_;
        if (panel) panel->SetActive(true);
    }

    // Closes the panel opened as `ticket`; false when that one is already settled.
    bool Close(int ticket, engine::GameObject* panel) {
        if (!open_ || ticket_ != ticket) return false;
        open_ = false;
        if (panel) panel->SetActive(false);
        return true;
    }

private:
    bool open_ = false;
    int ticket_ = 0;
};
