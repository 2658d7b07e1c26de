/*
 * Draws the row of tag chips from the panel state's tag list and keeps the chosen ids in m_ids,
 * apart from the chips. When the list changes, rebuild() replaces the widgets; when the selection
 * or the lock changes, refreshChips() updates the existing ones. Ids without a chip stay in m_ids,
 * so a selection set before the tags arrive shows once their chips are made.
 */
#include "features/patient_documents_panel/widgets/document_tag_picker.h"

#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/widgets/document_tags.h"

#include <QLabel>

namespace oravela {

DocumentTagPicker::DocumentTagPicker(DocumentsPanelState* state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("documentTagPicker"));
    // rebuild() fetches this layout through layout() without a null check, so it has to be set
    // before the call below.
    new FlowLayout(this, 6, 6);
    connect(state, &DocumentsPanelState::tagsChanged, this, &DocumentTagPicker::rebuild);
    connect(state, &DocumentsPanelState::tagDeleted, this, &DocumentTagPicker::drop);
    rebuild();
}

void DocumentTagPicker::setSelectedIds(QStringList ids)
{
    m_ids = std::move(ids);
    refreshChips();
}

void DocumentTagPicker::toggle(const QString& id)
{
    if (m_ids.contains(id))
        m_ids.removeAll(id);
    else
        m_ids.append(id);
    refreshChips();
    Q_EMIT edited();
}

void DocumentTagPicker::drop(const QString& id)
{
    // Zero removed means the deleted tag was not chosen: the document being written has not
    // changed, so edited() is not emitted.
    if (!m_ids.removeAll(id))
        return;
    refreshChips();
    Q_EMIT edited();
}

void DocumentTagPicker::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    m_locked = locked;
    refreshChips();
}

// The chips stay where they are, so the one the keyboard is on keeps it.
void DocumentTagPicker::refreshChips()
{
    for (auto chip = m_chips.cbegin(); chip != m_chips.cend(); ++chip) {
        if (!chip.value())
            continue;
        chip.value()->setSelected(m_ids.contains(chip.key()));
        chip.value()->setEnabled(!m_locked);
    }
    if (m_manage)
        m_manage->setEnabled(!m_locked && document_tags::mayManage());
}

void DocumentTagPicker::rebuild()
{
    if (!m_state)
        return;
    QLayout* flow = layout();
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() waits for the event loop, so the old widget is hidden now or it would
            // linger beside the new chips. takeAt() gives up the layout item, not the widget,
            // hence the separate delete below.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_chips.clear();
    auto* label = new QLabel(QStringLiteral("Tags"), this);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("caption"));
    flow->addWidget(label);
    for (const QJsonObject& tag : m_state->tags()) {
        const QString id = jsonIdAsString(tag.value(u"id")).value_or(QString());
        auto* chip = new AppTabChip(readText(tag, u"name"), m_ids.contains(id), std::nullopt, this);
        chip->setObjectName(QStringLiteral("documentTagChip"));
        connect(chip, &AppTabChip::clicked, this, [this, id] { toggle(id); });
        flow->addWidget(chip);
        m_chips.insert(id, chip);
    }
    m_manage = new AppIconButton(AppIconKind::add, QStringLiteral("Gerenciar tags"), this, 18, 28);
    m_manage->setObjectName(QStringLiteral("documentTagsManage"));
    // The same right as the lists' "Gerenciar tags" entry: the chip opens the same dialog.
    connect(m_manage, &AppIconButton::clicked, this,
        [this] { whileAlive(this, document_tags::manage(this, m_state), [] {}); });
    flow->addWidget(m_manage);
    // Brings the new widgets in line with m_locked and the right to manage, so a list that arrives
    // during a save gives disabled chips.
    refreshChips();
    // Qt leaves children added to an already visible parent hidden until they are shown. Each item
    // in this layout wraps a widget, so widget() is not null here.
    for (int i = 0; i < flow->count(); ++i)
        flow->itemAt(i)->widget()->show();
    // Made when the tags come, the chips would otherwise come after the whole composer in the Tab order.
    keepTabStopsInPlace(this);
}

} // namespace oravela

#include "moc_document_tag_picker.cpp"
