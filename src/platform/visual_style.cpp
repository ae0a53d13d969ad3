/*
 * Only style 2 has an effect: it turns on Qt's menu, combo and tooltip animations and fades for
 * the whole application.
 */
#include "platform/visual_style.h"

#include <QApplication>

void apply_visual_style(int style) {
    if (style != 2) return;
    for (const Qt::UIEffect effect : {Qt::UI_AnimateMenu, Qt::UI_FadeMenu, Qt::UI_AnimateCombo,
                                      Qt::UI_AnimateTooltip, Qt::UI_FadeTooltip})
        QApplication::setEffectEnabled(effect, true);
}
