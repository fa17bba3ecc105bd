#include "ui/VQColorManager.h"

eng::Rgba VQColorManager::getColor4B(VQColor color) {
    switch (color) {
        case COLOR_WHITE:
            return {255, 255, 255, 255};
        case COLOR_GRASS:
            return {0, 139, 41, 255};
        case COLOR_SNOW:
            return {166, 245, 255, 255};
        case COLOR_SAND:
            return {255, 242, 112, 255};
        case COLOR_GREEN:
            return {90, 195, 0, 255};
        case COLOR_PANEL:
            return {244, 243, 240, 255};
        case COLOR_SHADOW:
            return {0, 0, 0, 55};
        case COLOR_DRINK_0:
            return {144, 4, 79, 255};
        case COLOR_DRINK_1:
            return {75, 39, 0, 255};
        case COLOR_DRINK_2:
            return {192, 238, 240, 255};
        case COLOR_DRINK_3:
            return {140, 103, 104, 255};
        case COLOR_DRINK_4:
            return {221, 155, 0, 255};
        case COLOR_DRINK_5:
            return {253, 242, 114, 255};
        case COLOR_FOOD_0_0:
            return {231, 0, 0, 255};
        case COLOR_FOOD_0_1:
            return {248, 234, 150, 255};
        case COLOR_FOOD_0_2:
            return {255, 145, 0, 255};
        case COLOR_FOOD_1_0:
            return {209, 108, 0, 255};
        case COLOR_FOOD_1_1:
            return {255, 173, 0, 255};
        case COLOR_FOOD_1_2:
            return {138, 66, 0, 255};
        case COLOR_FOOD_2_0:
            return {255, 195, 0, 255};
        case COLOR_FOOD_2_1:
            return {236, 130, 0, 255};
        case COLOR_FOOD_2_2:
            return {255, 213, 0, 255};
        case COLOR_FOOD_3_0:
            return {254, 208, 137, 255};
        case COLOR_FOOD_3_1:
            return {225, 149, 31, 255};
        case COLOR_FOOD_3_2:
            return {176, 116, 0, 255};
        case COLOR_FOOD_4_0:
            return {255, 174, 0, 255};
        case COLOR_FOOD_4_1:
            return {255, 158, 0, 255};
        case COLOR_FOOD_4_2:
            return {240, 172, 30, 255};
        case COLOR_FOOD_5_0:
            return {94, 39, 0, 255};
        case COLOR_FOOD_5_1:
            return {255, 146, 0, 255};
        case COLOR_FOOD_5_2:
            return {217, 111, 0, 255};
        case COLOR_RED:
            return {255, 0, 0, 255};
        case COLOR_DARK_RED:
            return {200, 0, 0, 255};
        case COLOR_PAPER:
            return {242, 241, 240, 255};
        case COLOR_INK:
            return {34, 49, 63, 255};
    }
    return {0, 0, 0, 255};
}

eng::Rgb VQColorManager::getColor3B(VQColor color) { return getColor4B(color).rgb(); }
