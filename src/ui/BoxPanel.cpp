/*
 * Builds a box's content layer and panel, handing both back through the reference parameters.
 */
#include "ui/BoxPanel.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "ui/VQColorManager.h"

bool addBoxPanel(eng::Node* box, eng::Size visible, eng::Size size, eng::Layer*& content, eng::Scale9Sprite*& panel) {
    content = eng::Layer::create();
    if (!content) return false;
    content->setPosition(0, 0);
    box->addChild(content, 10);

    panel = eng::Scale9Sprite::createWithSpriteFrameName("9slicebg.png");
    // By now the content layer is already a child of the box and stays there, so false does not
    // mean that the box is unchanged.
    if (!panel) return false;
    panel->setContentSize(size);
    panel->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    panel->setColor(VQColorManager::getColor3B(COLOR_PANEL));
    panel->setOpacity(250);
    content->addChild(panel, 10);
    return true;
}
