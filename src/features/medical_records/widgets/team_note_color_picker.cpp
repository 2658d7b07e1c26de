/*
 * Builds one checkable round button per palette entry and keeps the choice in a single optional
 * key. A click and a call from outside both go through `setColor`, which stores the key and
 * redraws the whole row from it, so at most one swatch looks chosen. Only a click emits
 * `colorChanged`.
 */
#include "features/medical_records/widgets/team_note_color_picker.h"

#include "core/theme/accent_palette.h"
#include "features/medical_records/models/team_note_rules.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace oravela {

namespace {

// Twice the 10 px border radius in the style sheet, which makes the square button a circle; the
// two change together.
constexpr int swatchSize = 20;

} // namespace

TeamNoteColorPicker::TeamNoteColorPicker(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("teamNoteColorPicker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const auto& [key, color] : teamNotePalette()) {
        auto* swatch = new QToolButton(this);
        swatch->setObjectName(QStringLiteral("teamNoteColor_") + key);
        // The accessible name doubles as the lookup key: `swatch` and `redraw` compare against it,
        // so a translated text here would break both.
        swatch->setAccessibleName(key);
        swatch->setToolTip(key);
        swatch->setFixedSize(swatchSize, swatchSize);
        swatch->setCheckable(true);
        // The keyboard's circle wears the accent ring, chosen or not; the chosen one keeps its check mark.
        swatch->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 10px; border: none; "
                                             "color: white; font-weight: bold; }"
                                             "QToolButton:checked { border: 2px solid #222222; }"
                                             "QToolButton:focus { border: 2px solid %2; }")
                                  .arg(color.name(), currentAccent().primary.name()));
        connect(swatch, &QToolButton::clicked, this, [this, key] {
            // The click has already flipped this button's own check state; the redraw sets it
            // again from `m_color` and unchecks the swatch chosen before.
            setColor(m_color == key ? std::nullopt : std::optional<QString>(key));
            emit colorChanged();
        });
        m_swatches.push_back(swatch);
        row->addWidget(swatch);
    }
    row->addStretch();
}

void TeamNoteColorPicker::setColor(std::optional<QString> color)
{
    m_color = std::move(color);
    redraw();
}

QToolButton* TeamNoteColorPicker::swatch(const QString& key) const
{
    for (QToolButton* swatch : m_swatches) {
        if (swatch->accessibleName() == key)
            return swatch;
    }
    return nullptr;
}

void TeamNoteColorPicker::redraw()
{
    for (QToolButton* swatch : m_swatches) {
        // With no colour chosen the empty optional equals no name, so every swatch is unchecked.
        const bool chosen = m_color == swatch->accessibleName();
        swatch->setChecked(chosen);
        swatch->setText(chosen ? QStringLiteral("✓") : QString());
    }
}

} // namespace oravela

#include "moc_team_note_color_picker.cpp"
