#pragma once

// The automatic player's way of marking papers: mostly right, now and then a
// slip (seeded), following the tutorial's hints while they show.
namespace content::lessons::markbox {

void RegisterMarkTheBoxPolicy();

} // namespace content::lessons::markbox
