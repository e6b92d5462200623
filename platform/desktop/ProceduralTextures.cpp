#include "platform/desktop/ProceduralTextures.h"

#include "engine/render/Palette.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace platform {

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba Hex(unsigned hex, float a = 1) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}
const Rgba kWhite{1, 1, 1, 1};

// A canvas in the unit square (-1..1 both ways, y up) drawn in layers.
class Raster {
public:
    Raster(Picture& p, int size) : p_(p), n_(size) {
        p_.width = p_.height = size;
        p_.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
        acc_.assign(static_cast<std::size_t>(size) * size, Rgba{0, 0, 0, 0});
    }
    ~Raster() {
        for (std::size_t i = 0; i < acc_.size(); ++i) {
            const Rgba& c = acc_[i];
            const float a = std::clamp(c.a, 0.0f, 1.0f);
            const float inv = a > 0 ? 1.0f / a : 0.0f;
            p_.rgba[i * 4 + 0] = static_cast<std::uint8_t>(std::clamp(c.r * inv, 0.0f, 1.0f) * 255 + 0.5f);
            p_.rgba[i * 4 + 1] = static_cast<std::uint8_t>(std::clamp(c.g * inv, 0.0f, 1.0f) * 255 + 0.5f);
            p_.rgba[i * 4 + 2] = static_cast<std::uint8_t>(std::clamp(c.b * inv, 0.0f, 1.0f) * 255 + 0.5f);
            p_.rgba[i * 4 + 3] = static_cast<std::uint8_t>(a * 255 + 0.5f);
        }
    }
    // Paints colour c where sdf(x, y) < 0, with a one-pixel soft edge.
    void Fill(const std::function<float(float, float)>& sdf, Rgba c, float soften = 1.0f) {
        const float px = 2.0f / n_;
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                const float fx = (x + 0.5f) * px - 1.0f, fy = (y + 0.5f) * px - 1.0f;
                const float d = sdf(fx, fy);
                const float cover = std::clamp(0.5f - d / (px * soften), 0.0f, 1.0f) * c.a;
                if (cover <= 0) continue;
                Rgba& dst = acc_[static_cast<std::size_t>(y) * n_ + x];
                // Premultiplied "over".
                dst.r = c.r * cover + dst.r * (1 - cover);
                dst.g = c.g * cover + dst.g * (1 - cover);
                dst.b = c.b * cover + dst.b * (1 - cover);
                dst.a = cover + dst.a * (1 - cover);
            }
    }
    // Erases (makes transparent) where sdf < 0.
    void Cut(const std::function<float(float, float)>& sdf) {
        const float px = 2.0f / n_;
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                const float fx = (x + 0.5f) * px - 1.0f, fy = (y + 0.5f) * px - 1.0f;
                const float keep = std::clamp(0.5f + sdf(fx, fy) / px, 0.0f, 1.0f);
                Rgba& dst = acc_[static_cast<std::size_t>(y) * n_ + x];
                dst = {dst.r * keep, dst.g * keep, dst.b * keep, dst.a * keep};
            }
    }

private:
    Picture& p_;
    int n_;
    std::vector<Rgba> acc_;
};

// Signed distances (negative inside).
float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
float Box(float x, float y, float cx, float cy, float hw, float hh, float round = 0) {
    const float qx = std::abs(x - cx) - hw + round, qy = std::abs(y - cy) - hh + round;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - round;
}
float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
    const float h = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
    return std::hypot(pax - bax * h, pay - bay * h) - r;
}
float Ring(float x, float y, float cx, float cy, float r, float thick) {
    return std::abs(Circle(x, y, cx, cy, r)) - thick;
}
// Arc of a ring between angles a0..a1 (radians, counter-clockwise from +x).
float Arc(float x, float y, float cx, float cy, float r, float thick, float a0, float a1) {
    float best = 1e9f;
    const int steps = 24;
    for (int i = 0; i < steps; ++i) {
        const float t0 = a0 + (a1 - a0) * i / steps, t1 = a0 + (a1 - a0) * (i + 1) / steps;
        best = std::min(best, Segment(x, y, cx + r * std::cos(t0), cy + r * std::sin(t0),
                                      cx + r * std::cos(t1), cy + r * std::sin(t1), thick));
    }
    return best;
}
float Polygon(float x, float y, const std::vector<std::pair<float, float>>& pts) {
    // Distance to the edges, signed by the even-odd rule.
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const auto [xi, yi] = pts[i];
        const auto [xj, yj] = pts[j];
        d = std::min(d, Segment(x, y, xi, yi, xj, yj, 0));
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -d : d;
}
std::vector<std::pair<float, float>> StarPoints(float ro, float ri, int points) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = 3.14159265f / 2 + i * 3.14159265f / points;
        const float r = i % 2 ? ri : ro;
        pts.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return pts;
}

constexpr float kPi = 3.14159265f;

void DrawFace(Raster& r, const std::string& which) {
    const Rgba ink = Hex(engine::palette::kInk);
    const Rgba blush = Hex(engine::palette::kPink, 0.55f);
    const Rgba white = kWhite;
    const Rgba mouthRed = Hex(0xB03A48);
    const float ex = 0.36f, ey = 0.18f;
    auto eyes = [&](float rad) {
        r.Fill([&](float x, float y) { return Circle(x, y, -ex, ey, rad); }, ink);
        r.Fill([&](float x, float y) { return Circle(x, y, ex, ey, rad); }, ink);
        // Sparkle.
        r.Fill(
            [&](float x, float y) { return Circle(x, y, -ex + rad * 0.35f, ey + rad * 0.35f, rad * 0.3f); },
            white);
        r.Fill([&](float x, float y) { return Circle(x, y, ex + rad * 0.35f, ey + rad * 0.35f, rad * 0.3f); },
               white);
    };
    auto happyEyes = [&] {
        r.Fill(
            [&](float x, float y) { return Arc(x, y, -ex, ey - 0.04f, 0.13f, 0.045f, 0.15f, kPi - 0.15f); },
            ink);
        r.Fill([&](float x, float y) { return Arc(x, y, ex, ey - 0.04f, 0.13f, 0.045f, 0.15f, kPi - 0.15f); },
               ink);
    };
    auto cheeks = [&] {
        r.Fill([&](float x, float y) { return Circle(x, y, -0.58f, -0.12f, 0.13f); }, blush);
        r.Fill([&](float x, float y) { return Circle(x, y, 0.58f, -0.12f, 0.13f); }, blush);
    };
    auto smile = [&](float w, float drop) {
        r.Fill([&](float x,
                   float y) { return Arc(x, y, 0, -0.2f + drop, w, 0.05f, kPi + 0.35f, 2 * kPi - 0.35f); },
               ink);
    };
    auto openGrin = [&](bool teeth) {
        // Half-disc mouth, flat on top.
        auto mouth = [](float x, float y) { return std::max(Circle(x, y, 0, -0.3f, 0.32f), y + 0.3f); };
        r.Fill(mouth, ink);
        if (teeth)
            r.Fill([&](float x,
                       float y) { return std::max(mouth(x, y) + 0.03f, Box(x, y, 0, -0.36f, 0.3f, 0.06f)); },
                   white);
        r.Fill(
            [&](float x, float y) { return std::max(mouth(x, y) + 0.03f, Circle(x, y, 0, -0.62f, 0.18f)); },
            mouthRed);
    };
    if (which == "happy") {
        happyEyes();
        cheeks();
        smile(0.3f, 0.0f);
    } else if (which == "idle") {
        eyes(0.09f);
        r.Fill([&](float x, float y) { return Segment(x, y, -0.16f, -0.32f, 0.16f, -0.32f, 0.045f); }, ink);
    } else if (which == "mouth") {
        eyes(0.09f);
        // A small round "oh" of talking.
        r.Fill([&](float x, float y) { return Circle(x, y, 0, -0.36f, 0.13f); }, ink);
        r.Fill([&](float x, float y) { return Circle(x, y, 0, -0.42f, 0.07f); }, mouthRed);
    } else if (which == "nerd") {
        // Big round glasses, buck teeth.
        eyes(0.07f);
        r.Fill([&](float x, float y) { return Ring(x, y, -ex, ey, 0.22f, 0.035f); }, ink);
        r.Fill([&](float x, float y) { return Ring(x, y, ex, ey, 0.22f, 0.035f); }, ink);
        r.Fill([&](float x, float y) { return Segment(x, y, -0.14f, ey + 0.04f, 0.14f, ey + 0.04f, 0.03f); },
               ink);
        smile(0.24f, -0.05f);
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.5f, 0.09f, 0.08f, 0.02f); }, white);
    } else if (which == "shocked") {
        r.Fill([&](float x, float y) { return Circle(x, y, -ex, ey, 0.15f); }, white);
        r.Fill([&](float x, float y) { return Circle(x, y, ex, ey, 0.15f); }, white);
        r.Fill([&](float x, float y) { return Ring(x, y, -ex, ey, 0.15f, 0.025f); }, ink);
        r.Fill([&](float x, float y) { return Ring(x, y, ex, ey, 0.15f, 0.025f); }, ink);
        r.Fill([&](float x, float y) { return Circle(x, y, -ex, ey, 0.06f); }, ink);
        r.Fill([&](float x, float y) { return Circle(x, y, ex, ey, 0.06f); }, ink);
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.42f, 0.13f, 0.2f, 0.13f); }, ink);
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.5f, 0.08f, 0.09f, 0.08f); }, mouthRed);
        // Raised brows.
        r.Fill([&](float x, float y) { return Arc(x, y, -ex, ey + 0.1f, 0.2f, 0.035f, 0.9f, kPi - 0.9f); },
               ink);
        r.Fill([&](float x, float y) { return Arc(x, y, ex, ey + 0.1f, 0.2f, 0.035f, 0.9f, kPi - 0.9f); },
               ink);
    } else if (which == "teeth") {
        // Nervous clenched grin: a rounded band of teeth with a line between.
        eyes(0.085f);
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.38f, 0.36f, 0.13f, 0.1f); }, ink);
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.38f, 0.32f, 0.09f, 0.07f); }, white);
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.38f, 0.32f, 0.012f); }, ink);
        for (int i = -2; i <= 2; ++i)
            r.Fill([&, i](float x, float y) { return Box(x, y, i * 0.12f, -0.38f, 0.012f, 0.09f); }, ink);
    } else if (which == "happy-teeth") {
        happyEyes();
        cheeks();
        openGrin(true);
    } else if (which == "sad") {
        eyes(0.085f);
        r.Fill([&](float x, float y) { return Arc(x, y, 0, -0.62f, 0.26f, 0.05f, 0.4f, kPi - 0.4f); }, ink);
        r.Fill([&](float x, float y) { return Segment(x, y, -0.5f, ey + 0.2f, -0.22f, ey + 0.3f, 0.035f); },
               ink);
        r.Fill([&](float x, float y) { return Segment(x, y, 0.5f, ey + 0.2f, 0.22f, ey + 0.3f, 0.035f); },
               ink);
        // A tear.
        r.Fill([&](float x, float y) { return Circle(x, y, -ex - 0.05f, ey - 0.22f, 0.06f); },
               Hex(engine::palette::kSky));
    } else if (which == "angry") {
        eyes(0.085f);
        r.Fill([&](float x, float y) { return Segment(x, y, -0.56f, ey + 0.28f, -0.2f, ey + 0.14f, 0.045f); },
               ink);
        r.Fill([&](float x, float y) { return Segment(x, y, 0.56f, ey + 0.28f, 0.2f, ey + 0.14f, 0.045f); },
               ink);
        r.Fill([&](float x, float y) { return Arc(x, y, 0, -0.58f, 0.22f, 0.05f, 0.5f, kPi - 0.5f); }, ink);
        r.Fill([&](float x, float y) { return Circle(x, y, -0.58f, -0.12f, 0.13f); },
               Hex(engine::palette::kCoral, 0.5f));
        r.Fill([&](float x, float y) { return Circle(x, y, 0.58f, -0.12f, 0.13f); },
               Hex(engine::palette::kCoral, 0.5f));
    }
}

} // namespace

int SpriteSliceBorder(std::string_view id, int size) {
    if (id == "rounded") return size * 3 / 8;
    return 0;
}

bool DrawProceduralPicture(std::string_view idView, Picture& out, int size) {
    const std::string id(idView);
    Raster r(out, size);
    using F = std::function<float(float, float)>;
    auto fill = [&](F f, Rgba c = kWhite) { r.Fill(f, c); };

    if (id.rfind("face/", 0) == 0) {
        const std::string which = id.substr(5);
        static const char* kKnown[] = {"happy", "idle",        "mouth", "nerd", "shocked",
                                       "teeth", "happy-teeth", "sad",   "angry"};
        if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return which == k; }) ==
            std::end(kKnown))
            return false;
        DrawFace(r, which);
        return true;
    }
    if (id.empty() || id == "square") {
        fill([](float x, float y) { return Box(x, y, 0, 0, 1, 1); });
    } else if (id == "circle") {
        fill([](float x, float y) { return Circle(x, y, 0, 0, 0.98f); });
    } else if (id == "soft") {
        // Soft dot: alpha falls off towards the edge (particles, shadows).
        fill([](float x, float y) { return Circle(x, y, 0, 0, 0.2f); }, kWhite);
        for (int i = 1; i <= 8; ++i)
            fill([i](float x, float y) { return Circle(x, y, 0, 0, 0.2f + 0.1f * i); }, Rgba{1, 1, 1, 0.16f});
    } else if (id == "rounded") {
        // Corner radius = the slice border (3/8 of the side).
        fill([](float x, float y) { return Box(x, y, 0, 0, 0.98f, 0.98f, 0.74f); });
    } else if (id == "ring") {
        fill([](float x, float y) { return Ring(x, y, 0, 0, 0.8f, 0.16f); });
    } else if (id == "star") {
        const auto pts = StarPoints(0.98f, 0.42f, 5);
        fill([pts](float x, float y) { return Polygon(x, y + 0.06f, pts) - 0.02f; });
    } else if (id == "tick") {
        fill([](float x, float y) {
            return std::min(Segment(x, y, -0.62f, 0.02f, -0.2f, -0.45f, 0.15f),
                            Segment(x, y, -0.2f, -0.45f, 0.65f, 0.55f, 0.15f));
        });
    } else if (id == "cross") {
        fill([](float x, float y) {
            return std::min(Segment(x, y, -0.6f, -0.6f, 0.6f, 0.6f, 0.15f),
                            Segment(x, y, -0.6f, 0.6f, 0.6f, -0.6f, 0.15f));
        });
    } else if (id == "coin") {
        fill([](float x, float y) { return Circle(x, y, 0, 0, 0.96f); }, Hex(0xE0A82E));
        fill([](float x, float y) { return Circle(x, y, 0, 0.03f, 0.8f); }, Hex(engine::palette::kYellow));
        fill([](float x, float y) { return Ring(x, y, 0, 0.03f, 0.66f, 0.04f); }, Hex(0xE0A82E));
        // A dollar-like "S" stroke.
        fill(
            [](float x, float y) {
                return std::min({Arc(x, y, 0, 0.2f, 0.2f, 0.08f, -0.5f * kPi * 0.2f, 1.4f * kPi),
                                 Arc(x, y, 0, -0.18f, 0.2f, 0.08f, 0.6f * kPi, 2.1f * kPi),
                                 Segment(x, y, 0, -0.55f, 0, 0.58f, 0.05f)});
            },
            Hex(0xC98A14));
    } else if (id == "arrow") {
        fill([](float x, float y) {
            return std::min(Box(x, y, -0.25f, 0, 0.5f, 0.2f, 0.05f),
                            Polygon(x, y, {{0.15f, 0.6f}, {0.9f, 0.0f}, {0.15f, -0.6f}}));
        });
    } else if (id == "heart") {
        fill([](float x, float y) {
            return std::min({Circle(x, y, -0.42f, 0.3f, 0.45f), Circle(x, y, 0.42f, 0.3f, 0.45f),
                             Polygon(x, y, {{-0.84f, 0.2f}, {0.0f, -0.85f}, {0.84f, 0.2f}, {0.0f, 0.4f}})});
        });
    } else if (id == "lock") {
        fill([](float x, float y) { return Box(x, y, 0, -0.3f, 0.62f, 0.5f, 0.12f); });
        fill([](float x, float y) { return std::max(Ring(x, y, 0, 0.3f, 0.38f, 0.1f), -(y - 0.2f)); });
        r.Cut([](float x, float y) {
            return std::min(Circle(x, y, 0, -0.22f, 0.12f), Box(x, y, 0, -0.42f, 0.05f, 0.18f));
        });
    } else if (id == "play") {
        fill([](float x, float y) {
            return Polygon(x, y, {{-0.5f, 0.75f}, {0.8f, 0.0f}, {-0.5f, -0.75f}}) - 0.05f;
        });
    } else if (id == "gear") {
        fill([](float x, float y) {
            float d = Circle(x, y, 0, 0, 0.66f);
            for (int i = 0; i < 8; ++i) {
                const float a = i * kPi / 4;
                const float c = std::cos(a), s = std::sin(a);
                const float lx = x * c + y * s, ly = -x * s + y * c;
                d = std::min(d, Box(lx, ly, 0.72f, 0, 0.22f, 0.14f, 0.04f));
            }
            return d;
        });
        r.Cut([](float x, float y) { return Circle(x, y, 0, 0, 0.28f); });
    } else if (id == "ad") {
        // Purple rounded badge with "AD" cut out in white strokes.
        fill([](float x, float y) { return Box(x, y, 0, 0, 0.95f, 0.62f, 0.25f); },
             Hex(engine::palette::kPurple));
        fill([](float x, float y) {
            const float a = std::min({Segment(x, y, -0.7f, -0.35f, -0.42f, 0.35f, 0.08f),
                                      Segment(x, y, -0.42f, 0.35f, -0.14f, -0.35f, 0.08f),
                                      Segment(x, y, -0.58f, -0.08f, -0.26f, -0.08f, 0.07f)});
            const float d = std::min(Segment(x, y, 0.12f, -0.35f, 0.12f, 0.35f, 0.08f),
                                     std::max(Ring(x, y, 0.3f, 0, 0.35f, 0.08f), 0.12f - x));
            return std::min(a, d);
        });
    } else if (id == "bell") {
        fill([](float x, float y) {
            return std::min({Box(x, y, 0, -0.05f, 0.5f, 0.5f, 0.45f), Box(x, y, 0, -0.5f, 0.75f, 0.1f, 0.08f),
                             Circle(x, y, 0, -0.72f, 0.16f), Circle(x, y, 0, 0.62f, 0.12f)});
        });
    } else if (id == "camera") {
        fill([](float x, float y) {
            return std::min(Box(x, y, 0, -0.1f, 0.85f, 0.55f, 0.15f),
                            Box(x, y, -0.2f, 0.5f, 0.3f, 0.15f, 0.06f));
        });
        r.Cut([](float x, float y) { return Ring(x, y, 0, -0.1f, 0.3f, 0.07f); });
    } else if (id == "sound") {
        fill([](float x, float y) {
            return std::min(
                {Box(x, y, -0.55f, 0, 0.18f, 0.25f, 0.04f),
                 Polygon(x, y, {{-0.45f, 0.25f}, {0.0f, 0.65f}, {0.0f, -0.65f}, {-0.45f, -0.25f}}),
                 Arc(x, y, 0.05f, 0, 0.35f, 0.07f, -0.9f, 0.9f),
                 Arc(x, y, 0.05f, 0, 0.65f, 0.07f, -0.9f, 0.9f)});
        });
    } else if (id == "music") {
        fill([](float x, float y) {
            return std::min({Circle(x, y, -0.35f, -0.5f, 0.25f), Circle(x, y, 0.45f, -0.35f, 0.25f),
                             Segment(x, y, -0.12f, -0.5f, -0.12f, 0.6f, 0.07f),
                             Segment(x, y, 0.68f, -0.35f, 0.68f, 0.75f, 0.07f),
                             Segment(x, y, -0.12f, 0.6f, 0.68f, 0.75f, 0.12f)});
        });
    } else if (id == "vibrate") {
        fill([](float x, float y) { return Box(x, y, 0, 0, 0.35f, 0.7f, 0.1f); });
        r.Cut([](float x, float y) { return Box(x, y, 0, 0.05f, 0.25f, 0.5f, 0.04f); });
        fill([](float x, float y) {
            return std::min({Segment(x, y, -0.6f, 0.3f, -0.6f, -0.3f, 0.06f),
                             Segment(x, y, 0.6f, 0.3f, 0.6f, -0.3f, 0.06f),
                             Segment(x, y, -0.82f, 0.2f, -0.82f, -0.2f, 0.06f),
                             Segment(x, y, 0.82f, 0.2f, 0.82f, -0.2f, 0.06f)});
        });
    } else if (id == "question") {
        fill([](float x, float y) {
            return std::min({Arc(x, y, 0, 0.35f, 0.35f, 0.13f, -0.5f, kPi + 0.1f),
                             Segment(x, y, 0.3f, 0.18f, 0.0f, -0.1f, 0.13f),
                             Segment(x, y, 0.0f, -0.1f, 0.0f, -0.3f, 0.13f), Circle(x, y, 0, -0.68f, 0.15f)});
        });
    } else if (id == "exclaim") {
        fill([](float x, float y) {
            return std::min(Segment(x, y, 0, 0.75f, 0, -0.25f, 0.15f), Circle(x, y, 0, -0.68f, 0.15f));
        });
    } else if (id == "smiley") {
        fill([](float x, float y) { return Circle(x, y, 0, 0, 0.96f); }, Hex(engine::palette::kYellow));
        fill([](float x, float y) { return Circle(x, y, -0.32f, 0.25f, 0.12f); }, Hex(engine::palette::kInk));
        fill([](float x, float y) { return Circle(x, y, 0.32f, 0.25f, 0.12f); }, Hex(engine::palette::kInk));
        fill([](float x, float y) { return Arc(x, y, 0, -0.05f, 0.5f, 0.08f, kPi + 0.5f, 2 * kPi - 0.5f); },
             Hex(engine::palette::kInk));
    } else if (id == "sunburst") {
        fill(
            [](float x, float y) {
                const float a = std::atan2(y, x);
                const float ray = std::cos(a * 12) * 0.5f + 0.5f; // 12 rays
                const float rr = std::hypot(x, y);
                return std::max(0.25f - ray, rr - 0.98f) * 0.3f;
            },
            Rgba{1, 1, 1, 0.8f});
    } else if (id == "joystick") {
        fill([](float x, float y) { return Circle(x, y, 0, 0, 0.96f); }, Rgba{1, 1, 1, 0.35f});
        fill([](float x, float y) { return Ring(x, y, 0, 0, 0.9f, 0.05f); }, kWhite);
    } else if (id == "vignette") {
        for (int i = 0; i < 10; ++i)
            fill([i](float x,
                     float y) { return -(Box(x, y, 0, 0, 0.98f - i * 0.03f, 0.98f - i * 0.03f, 0.3f)); },
                 Rgba{1, 1, 1, 0.1f});
    } else if (id == "checker") {
        r.Fill(
            [](float x, float y) {
                const int cx = static_cast<int>(std::floor((x + 1) * 4)),
                          cy = static_cast<int>(std::floor((y + 1) * 4));
                return ((cx + cy) & 1) ? -1.0f : 1.0f;
            },
            kWhite, 0.001f);
    } else if (id == "paper") {
        fill([](float x, float y) { return Box(x, y, 0, 0, 1, 1); }, Hex(engine::palette::kChalk));
        for (int i = 0; i < 7; ++i)
            fill([i](float x, float y) { return Box(x, y, 0, 0.7f - i * 0.22f, 0.85f, 0.008f); },
                 Hex(engine::palette::kSky));
        fill([](float x, float y) { return Box(x, y, -0.7f, 0, 0.008f, 1); }, Hex(engine::palette::kCoral));
    } else if (id == "glasses") {
        fill([](float x, float y) {
            return std::min({Ring(x, y, -0.48f, 0, 0.38f, 0.07f), Ring(x, y, 0.48f, 0, 0.38f, 0.07f),
                             Segment(x, y, -0.12f, 0.08f, 0.12f, 0.08f, 0.06f)});
        });
    } else {
        fill([](float x, float y) { return Box(x, y, 0, 0, 1, 1); });
        return false;
    }
    return true;
}

} // namespace platform
