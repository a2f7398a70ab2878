#include "app/render_scenario.h"

#include <stdexcept>

namespace kesto5 {

const std::vector<RenderableView>& renderableViews() {
    static const std::vector<RenderableView> views{
        {"main", 0, 0, 0, false, false, false},
        {"frequency", 1000, 1, 5, true, false, false},
    };
    return views;
}

const RenderableView* findRenderableView(std::string_view name) {
    for (const RenderableView& v : renderableViews())
        if (v.name == name) return &v;
    return nullptr;
}

void reachView(Session& session, HeadlessHost& host, const RenderRequest& request) {
    const RenderableView* view = findRenderableView(request.view);
    if (view == nullptr) throw std::invalid_argument("unknown view " + request.view);
    session.start();
    host.pumpRepaints();
    auto press = [&](int id) {
        if (!host.pressButton(id)) throw std::logic_error("the window has no button " + std::to_string(id));
        host.pumpRepaints();
    };
    auto choose = [&](int id) {
        if (!host.chooseMenuItem(id)) throw std::logic_error("the menu has no item " + std::to_string(id));
        host.pumpRepaints();
    };
    if (view->openButton != 0) press(view->openButton);
    if (request.bonusCount) press(*request.bonusCount == kBonusIncluded ? 1011 : 1012);
    if (request.window) choose(100 + *request.window);
}

}  // namespace kesto5
