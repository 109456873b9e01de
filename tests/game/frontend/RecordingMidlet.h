// A recording stand-in of the MIDlet the two menu handlers reach: every call
// goes into a log ("selectMenus 2", "changeLanguage 1", "openUrl <address>",
// ...), the language switch moves the kit's language as the MIDlet does, and
// the opener can be made to refuse.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/MenuMidlet.h"
#include "game/kit/ToolkitCanvas.h"
#include "lang/Lang.h"

namespace frontendtest {

class RecordingMidlet final : public frontend::MenuMidlet {
public:
    void selectMenus(int32_t which) override {
        calls.push_back("selectMenus " + std::to_string(which));
        selected = which;
    }
    // As the MIDlet does: the engines' lists reset (onChangeLanguage, when
    // given), then the kit's language.
    void changeLanguage(int32_t index) override {
        calls.push_back("changeLanguage " + std::to_string(index));
        if (onChangeLanguage) onChangeLanguage(index);
        kit::ToolkitCanvas::setLanguage(index);
    }
    void loadCommandTable() override { calls.push_back("loadCommandTable"); }
    void markCommandTableNotLoaded() override { calls.push_back("markCommandTableNotLoaded"); }
    void resetFrameClock() override { calls.push_back("resetFrameClock"); }
    void openUrl(const std::string& address) override {
        calls.push_back("openUrl " + address);
        if (refuseUrls) throw lang::IllegalArgumentException("refused");
    }
    void setQuit() override { calls.push_back("setQuit"); }

    std::vector<std::string> take() { return std::exchange(calls, {}); }
    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    std::vector<std::string> calls;
    int32_t selected = 0;
    std::function<void(int32_t)> onChangeLanguage;
    bool refuseUrls = false;
};

}  // namespace frontendtest
