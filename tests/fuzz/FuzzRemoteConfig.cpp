// Remote-config values: every key the game asks for gets a value cut from the
// input (one a line, reused in turn), as a hostile or broken back end might
// send. Values out of kind or range are refused; nothing throws or crashes.
#include "services/ServiceBackends.h"
#include "services/ZPRemoteConfig.h"
#include "tests/fuzz/FuzzSupport.h"

#include <optional>
#include <vector>

namespace {

class LinesSource : public IRemoteValueSource {
public:
    explicit LinesSource(const std::string& text) {
        std::size_t start = 0;
        while (start <= text.size()) {
            const auto end = text.find('\n', start);
            lines_.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    std::optional<std::string> GetValue(std::string_view) override {
        const std::string& line = lines_[next_++ % lines_.size()];
        if (line == "(none)") return std::nullopt; // the key is missing
        return line;
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sdfuzz::Quiet();
    ZPRemoteConfig::ResetToDefaults();
    LinesSource source(sdfuzz::Text(data, size));
    ZPRemoteConfig::FetchRemoteVariables(source);
    return 0;
}
