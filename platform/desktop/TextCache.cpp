/*
 * Turns strings into GL textures with SDL_ttf and hands the same texture back while the text and
 * layout settings stay the same. Init has to succeed first, since Get returns null until the font
 * paths are known. On a miss, Get may shrink the size by measuring with Fits, then Render draws
 * the block and uploads it; both draw on the shared font table. EndFrame advances the frame
 * counter that ages entries out, and Shutdown frees textures and fonts, so it needs the GL context
 * still current.
 */
#include "platform/desktop/TextCache.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {
const char* kRegular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const char* kBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
constexpr std::int64_t kKeepFrames = 300;
} // namespace

TextCache::~TextCache() {
    Shutdown();
}

bool TextCache::Init() {
    if (ready_) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        engine::Log::Error(std::string("Text: TTF_Init failed: ") + TTF_GetError());
        return false;
    }
    // SCHOOLDAY_FONT_DIR lets a packaged build carry its own copy of the fonts.
    std::string dir;
    if (const char* env = std::getenv("SCHOOLDAY_FONT_DIR")) dir = env;
    // The override directory is tried first, then the list in order; an empty result means no file
    // was found.
    auto pick = [&](const char* const* list, std::size_t n, const char* name) {
        if (!dir.empty() && std::filesystem::exists(dir + "/" + name)) return dir + "/" + name;
        for (std::size_t i = 0; i < n; ++i)
            if (std::filesystem::exists(list[i])) return std::string(list[i]);
        return std::string();
    };
    regularPath_ = pick(kRegular, std::size(kRegular), "DejaVuSans.ttf");
    boldPath_ = pick(kBold, std::size(kBold), "DejaVuSans-Bold.ttf");
    if (regularPath_.empty()) {
        engine::Log::Error("Text: DejaVu fonts not found (install fonts-dejavu-core); texts are not drawn");
        return false;
    }
    // Only the regular face is required: without a bold file, bold text is drawn with the regular
    // one.
    if (boldPath_.empty()) boldPath_ = regularPath_;
    ready_ = true;
    return true;
}

void TextCache::Shutdown() {
    // Both maps are emptied, so the destructor can run this again after an explicit call. Pointers
    // handed out by Get are dead from here on.
    for (auto& [key, e] : entries_)
        if (e.texture) glDeleteTextures(1, &e.texture);
    entries_.clear();
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f);
    fonts_.clear();
    ready_ = false;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    // Doubling the size leaves the lowest bit for the weight: 24 regular is key 48, 24 bold is 49.
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (!f) engine::Log::WarningOnce("ttf-open", std::string("Text: cannot open font: ") + TTF_GetError());
    // A failed open is stored as null too, so that size is not tried again on every request.
    fonts_[key] = f;
    return f;
}

bool TextCache::Fits(const std::string& text, int pixelSize, bool bold, int wrapWidth, int maxW, int maxH) {
    TTF_Font* f = Font(pixelSize, bold);
    // Without a font nothing can be measured; answering true ends the shrinking loop in Get.
    if (!f) return true;
    // Measure line by line, with a rough wrap estimate for wrapped text.
    int lines = 0, widest = 0;
    std::size_t start = 0;
    // The <= lets a trailing newline count as one more empty line, so "a\n" measures as two lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        int w = 0, h = 0;
        TTF_SizeUTF8(f, line.c_str(), &w, &h);
        if (wrapWidth > 0 && w > wrapWidth) {
            // Rounds up: a 450 pixel line wrapped at 200 gives 649 / 200 = 3 lines. Breaks at word
            // ends may need more.
            lines += (w + wrapWidth - 1) / wrapWidth;
            widest = wrapWidth;
        } else {
            lines += 1;
            widest = std::max(widest, w);
        }
        start = end + 1;
    }
    const int height = lines * TTF_FontLineSkip(f);
    // A limit of zero or less leaves that direction unbounded.
    return (maxW <= 0 || widest <= maxW) && (maxH <= 0 || height <= maxH);
}

TextCache::Entry TextCache::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                   int lineAlign) {
    Entry e;
    e.pixelSize = pixelSize;
    TTF_Font* f = Font(pixelSize, bold);
    if (!f || text.empty()) return e;
    // Fonts are shared between texts, so the alignment is set for each block.
    TTF_SetFontWrappedAlign(f, lineAlign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                               : lineAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    // The wrapped renderer is used even for width 0, where it breaks only at newlines.
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, wrapWidth)
                                   : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
    if (!s) {
        engine::Log::WarningOnce("ttf-render", std::string("Text: cannot render text: ") + TTF_GetError());
        return e;
    }
    // On little-endian machines this format lies in memory as R, G, B, A, the byte order
    // glTexImage2D is given below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return e;
    // GL wants rows bottom-up; flip while copying.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // Source rows are pitch bytes apart and may be padded, while the target is tightly packed, so
    // each row is copied separately.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(rgba->h - 1 - y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.width = rgba->w;
    e.height = rgba->h;
    SDL_FreeSurface(rgba);
    return e;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                       bool bestFit, int minSize, int maxW, int maxH, int lineAlign) {
    if (!ready_ || text.empty()) return nullptr;
    // Clamped before the key is built, so requests for 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    key_.clear();
    // Everything that changes the picture goes into the key: size 24, bold, wrap 200, centred
    // gives "24b200c|" and then the text. The text comes last, so its own characters cannot be
    // mistaken for settings.
    key_.append(std::to_string(pixelSize)).push_back(bold ? 'b' : 'r');
    key_.append(std::to_string(wrapWidth));
    lineAlign = std::clamp(lineAlign, 0, 2);
    if (lineAlign != 0) key_.push_back(lineAlign == 1 ? 'c' : 'R');
    if (bestFit)
        key_.append("f")
            .append(std::to_string(minSize))
            .append("x")
            .append(std::to_string(maxW))
            .append("x")
            .append(std::to_string(maxH));
    key_.push_back('|');
    key_.append(text);
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        int size = pixelSize;
        if (bestFit) {
            const int lo = std::clamp(minSize, 4, pixelSize);
            // Shrinks by about a tenth per step: from 40 with a minimum of 30 it tries 40, 36 and
            // 32, then settles on 30 without measuring it.
            while (size > lo && !Fits(text, size, bold, wrapWidth, maxW, maxH))
                size = std::max(lo, size * 9 / 10);
        }
        // A failed render is stored with texture 0, so it yields null without being repeated while
        // the text is still requested.
        it = entries_.emplace(key_, Render(text, size, bold, wrapWidth, lineAlign)).first;
    }
    it->second.lastUsed = frame_;
    // The map does not move its elements when it grows, so the pointer holds until EndFrame drops
    // the entry or Shutdown runs.
    return it->second.texture ? &it->second : nullptr;
}

void TextCache::EndFrame() {
    ++frame_;
    // Sweeps only every 60th frame, so an entry can outlive the limit a little: last used in frame
    // 10, it goes in frame 360.
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform
