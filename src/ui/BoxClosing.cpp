/*
 * Closes a box with two actions that run side by side, one on the dimming and one on the content.
 */
#include "ui/BoxClosing.h"

#include <utility>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

void closeBox(eng::Node* dimming, eng::Node* content, std::function<void()> closed) {
    dimming->stopAllActions();
    content->stopAllActions();
    // This takes 0.4 s in all and the shrinking 0.2 s, so `closed` runs while the dimming is only
    // starting to fade.
    dimming->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::FadeTo::create(0.2f, 0)));
    // The action belongs to the content, so the content is there when it ends.
    content->runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::ScaleTo::create(0.2f, 0.5f)),
                                             eng::CallFunc::create([content, closed = std::move(closed)] {
                                                 content->setVisible(false);
                                                 closed();
                                             })));
}
