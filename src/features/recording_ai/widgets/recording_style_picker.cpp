/*
 * Shows the summary styles as a row of chips that wraps, and passes clicks to the dialog, which
 * holds the choice. render() compares a key of the prompts and the selected id with the last one
 * and, if it differs, makes all the chips again.
 */
#include "features/recording_ai/widgets/recording_style_picker.h"

#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/foundation/empty_layout.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "features/recording_ai/widgets/recording_ai_dialog.h"

#include <QJsonDocument>

namespace oravela {

RecordingStylePicker::RecordingStylePicker(RecordingAiDialog& dialog, QWidget* parent, Qt::Alignment lines)
    : QWidget(parent)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("recordingStylePicker"));
    // The layout installs itself on this widget, and render() reaches it through layout().
    new FlowLayout(this, 4, 4, lines);
}

void RecordingStylePicker::render()
{
    const RecordingAiState& state = m_dialog.state();
    // The chips are made again only when what they show changed.
    const QString shown = QString::fromUtf8(QJsonDocument(toJsonArray(state.prompts)).toJson(QJsonDocument::Compact))
        + state.selectedStyleId.value_or(QStringLiteral("<default>"));
    // The selection is in the key too: choosing the prompt with id 7 turns the ending "<default>"
    // into "7", so the marked chip is redrawn.
    if (shown == m_shown)
        return;
    m_shown = shown;
    emptyLayout(layout());
    auto* standard = new AppTabChip(QStringLiteral("Padrão (anamnese)"), !state.selectedStyleId, std::nullopt, this);
    connect(standard, &QAbstractButton::clicked, this, [this] { m_dialog.selectStyle(std::nullopt); });
    layout()->addWidget(standard);
    for (const QJsonObject& prompt : state.prompts) {
        // The id may be missing. The check for it below matters: with the default style chosen
        // both sides would be empty and compare equal, and such a prompt would be marked beside
        // the default chip.
        const std::optional<QString> id = jsonIdAsString(prompt.value(u"id"));
        auto* chip
            = new AppTabChip(prompt.value(u"name").toString(), id && id == state.selectedStyleId, std::nullopt, this);
        connect(chip, &QAbstractButton::clicked, this, [this, id] { m_dialog.selectStyle(id); });
        layout()->addWidget(chip);
    }
    auto* create = new AppActionChip(QStringLiteral("Novo estilo"), AppIconKind::add, {}, this);
    connect(create, &QAbstractButton::clicked, this, [this] { m_dialog.openPromptForm(std::nullopt); });
    layout()->addWidget(create);
    // Needs the prompt itself, not just a selected id, as the form is opened with a copy of it.
    if (const std::optional<QJsonObject> chosen = state.selectedStyle()) {
        auto* edit = new AppActionChip(QStringLiteral("Editar estilo"), AppIconKind::edit, {}, this);
        connect(edit, &QAbstractButton::clicked, this, [this, prompt = *chosen] { m_dialog.openPromptForm(prompt); });
        layout()->addWidget(edit);
    }
}

} // namespace oravela

#include "moc_recording_style_picker.cpp"
