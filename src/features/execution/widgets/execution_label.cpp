/*
 * Builds the small pieces of text the execution widgets share. The title and the banner both put a
 * 20 px mark beside a label made by executionLabel, so wrapping and text roles behave the same in
 * each. Colours are taken from the theme at the moment of building and are not updated afterwards.
 */
#include "features/execution/widgets/execution_label.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

QLabel* executionLabel(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // QLabel guesses the format by default; plain text shows a name containing "<b>" as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", role);
    return label;
}

QWidget* executionIconTitle(const QString& icon, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* mark = new QLabel(row);
    mark->setObjectName(QStringLiteral("executionTitleMark"));
    mark->setProperty("icon", icon);
    mark->setPixmap(iconPixmap(icon, currentAccent().primary, 20));
    // Aligned to the top, the mark stays at the first line when the text wraps.
    layout->addWidget(mark, 0, Qt::AlignTop);
    layout->addWidget(executionLabel(text, QStringLiteral("subtitle"), row), 1);
    return row;
}

QWidget* executionDangerBanner(const QString& icon, const QString& text, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("executionDangerBanner"));
    const QColor danger = appColors().danger;
    QColor tint = danger;
    tint.setAlphaF(0.08f);
    // QLabel is itself a QFrame, so the selector needs the object name to keep the border off the
    // labels inside. HexArgb keeps the tint's alpha, which the plain colour name would drop: 0.08
    // becomes the leading 14 in the hex value.
    box->setStyleSheet(QStringLiteral("QFrame#executionDangerBanner { border: 1px solid %1; border-radius: 10px; "
                                      "background: %2; }")
                           .arg(danger.name(), tint.name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    auto* mark = new QLabel(box);
    mark->setObjectName(QStringLiteral("executionBannerMark"));
    mark->setProperty("icon", icon);
    mark->setPixmap(iconPixmap(icon, danger, 20));
    layout->addWidget(mark, 0, Qt::AlignTop);
    layout->addWidget(executionLabel(text, QStringLiteral("danger"), box), 1);
    return box;
}

} // namespace oravela
