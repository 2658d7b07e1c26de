/*
 * Lists the templates as rows with a tick box and an edit button, and closes with a map that says
 * what to do with the ticked ids. The ids in m_ticked are the one state everything shares: rows
 * take their first tick from it, toggle() changes it, refresh() derives the send button from it,
 * and both answers carry it. The constructor builds the rows before the send button, so refresh()
 * runs last there and afterwards on each toggle.
 */
#include "features/patient_documents/widgets/contract_send_picker_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/patient_documents/models/contract_draft.h"
#include "features/patient_documents/models/contract_list.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantMap>

namespace oravela {

ContractSendPickerDialog::ContractSendPickerDialog(
    QWidget* context, const JsonList& templates, QStringList ticked, bool oneLink)
    : AppDialog(dialogParentFor(context))
    , m_ticked(std::move(ticked))
    , m_oneLink(oneLink)
{
    setObjectName(QStringLiteral("contractSendPicker"));
    setWindowTitle(QStringLiteral("Enviar novo documento"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 560)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* heading = new AppDialogTitle(QStringLiteral("Enviar novo documento"), this);
    heading->setShowCloseButton(true);
    column->addWidget(heading);
    // With no templates a muted hint takes the place of the list, and the buttons below are still
    // built.
    if (templates.isEmpty()) {
        auto* none = new QLabel(
            QStringLiteral("Nenhum modelo cadastrado. Cadastre em Configurações → Jurídico → Documentos."), this);
        none->setWordWrap(true);
        none->setProperty("textRole", QStringLiteral("muted"));
        column->addWidget(none);
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* list = new QWidget(scroll);
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (const QJsonObject& termTemplate : templates)
            rows->addWidget(buildRow(termTemplate, list));
        // The stretch takes the spare height, so a short list stays at the top instead of
        // spreading over the scroll area.
        rows->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll, 1);
    }
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &ContractSendPickerDialog::reject);
    // Made without a text: refresh() sets both the label and the enabled state, and needs this
    // pointer to be set first.
    m_send = makeFilledButton(QString(), this);
    m_send->setObjectName(QStringLiteral("contractPickerSend"));
    m_send->setIcon(themedIcon(u"send", Qt::white));
    // m_ticked is read at the click, not when connecting, so the answer holds the ticks as they
    // stand then.
    connect(m_send, &QPushButton::clicked, this, [this] {
        closeWith(
            QVariantMap { { QStringLiteral("action"), QStringLiteral("send") }, { QStringLiteral("ids"), m_ticked } });
    });
    column->addWidget(new DialogActions({ cancel, m_send }, this));
    refresh();
}

QWidget* ContractSendPickerDialog::buildRow(const QJsonObject& termTemplate, QWidget* parent)
{
    const QString id = jsonIdAsString(termTemplate.value(u"id")).value_or(QString());
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("contractTemplateRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto* tick = new QCheckBox(row);
    // Set before toggled is connected, so restoring an earlier tick neither calls toggle() nor
    // emits tickedChanged.
    tick->setChecked(m_ticked.contains(id));
    connect(tick, &QCheckBox::toggled, this, [this, id](bool on) { toggle(id, on); });
    line->addWidget(tick);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    const QString name = termTemplate.value(u"name").toString();
    auto* title = new QLabel(name.isEmpty() ? QStringLiteral("—") : name, row);
    title->setTextFormat(Qt::PlainText);
    title->setBuddy(tick);
    texts->addWidget(title);
    const QString category = termTemplate.value(u"category").toString();
    if (!category.isEmpty()) {
        auto* kind = new QLabel(contractCategoryLabel(category), row);
        kind->setTextFormat(Qt::PlainText);
        kind->setProperty("textRole", QStringLiteral("muted"));
        texts->addWidget(kind);
    }
    line->addLayout(texts, 1);
    auto* edit = new AppIconButton(AppIconKind::arrowForward, QStringLiteral("Editar e enviar"), row, 18, 32);
    edit->setIconName(QStringLiteral("edit"));
    // Editing does not tick the row: with "3" ticked and the edit button of "7" pressed, "ids" is
    // ["3"] and "template" is "7".
    connect(edit, &AppIconButton::clicked, this, [this, id] {
        closeWith(QVariantMap { { QStringLiteral("action"), QStringLiteral("edit") },
            { QStringLiteral("ids"), m_ticked }, { QStringLiteral("template"), id } });
    });
    line->addWidget(edit);
    return row;
}

// Keeps the ids in the order of ticking, without adding one twice. Ticking "7", then "3" gives
// ["7", "3"]; unticking "7" and ticking it again gives ["3", "7"].
void ContractSendPickerDialog::toggle(const QString& id, bool on)
{
    if (on && !m_ticked.contains(id))
        m_ticked.append(id);
    if (!on)
        m_ticked.removeAll(id);
    refresh();
    // Emitted after refresh(), on each change rather than on closing, so a listener knows the
    // ticks even when the dialog is then cancelled.
    Q_EMIT tickedChanged(m_ticked);
}

void ContractSendPickerDialog::refresh()
{
    m_send->setText(contractPickerSendLabel(int(m_ticked.size()), m_oneLink));
    m_send->setEnabled(!m_ticked.isEmpty());
}

} // namespace oravela

#include "moc_contract_send_picker_dialog.cpp"
