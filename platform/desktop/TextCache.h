#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// Text rendered once with SDL2_ttf (DejaVu fonts, UTF-8) into GL textures
// and kept while it is drawn: a label that does not change costs no
// rendering and no allocation per frame. Entries unused for a few seconds
// of frames are dropped.
class TextCache {
public:
    struct Entry {
        unsigned texture = 0;
        int width = 0; // pixels
        int height = 0;
        int pixelSize = 0; // font size actually used (best fit)
        std::int64_t lastUsed = 0;
    };

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False when no font could be opened (text is then skipped, logged once).
    bool Init();
    void Shutdown();

    // wrapWidth 0: one line per '\n', no wrapping. With bestFit the size is
    // the largest in [minSize, pixelSize] whose block fits maxW x maxH.
    // lineAlign lines the block's lines up: 0 left, 1 centred, 2 right (a
    // centred title that wraps keeps each line centred).
    const Entry* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, bool bestFit = false,
                     int minSize = 0, int maxW = 0, int maxH = 0, int lineAlign = 0);
    // Called once per frame: drops entries not used recently.
    void EndFrame();
    std::size_t size() const { return entries_.size(); }

private:
    TTF_Font* Font(int pixelSize, bool bold);
    Entry Render(const std::string& text, int pixelSize, bool bold, int wrapWidth, int lineAlign);
    bool Fits(const std::string& text, int pixelSize, bool bold, int wrapWidth, int maxW, int maxH);

    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<int, TTF_Font*> fonts_; // key: size * 2 + bold
    std::string key_;                          // reused to build lookup keys
    std::string regularPath_, boldPath_;
    std::int64_t frame_ = 0;
    bool ready_ = false;
};

} // namespace platform
