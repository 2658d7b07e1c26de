/*
 * Keeps an editable copy of a list of JSON items and shows it as rows of tick, text and remove
 * button. The copy in m_items is the truth and the rows are built from it. Adding or removing an
 * item changes the list first and then rebuilds all the rows, because the row handlers hold plain
 * indexes. Ticking and typing write straight into the item without a rebuild, so the field being
 * typed in keeps its focus and cursor.
 */
#include "features/tasks/widgets/task_checklist_editor.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

TaskChecklistEditor::TaskChecklistEditor(JsonList items, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_rows(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("taskChecklist"));
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    auto* heading = new QLabel(QStringLiteral("Checklist"), this);
    heading->setObjectName(QStringLiteral("taskChecklistHeading"));
    QFont headingFont = heading->font();
    headingFont.setPixelSize(14);
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    m_rows->addWidget(heading);
    QPushButton* add = makeTextButton(QStringLiteral("Adicionar item"), this);
    add->setObjectName(QStringLiteral("taskChecklistAdd"));
    add->setIcon(themedIcon(u"add", currentAccent().primary));
    connect(add, &QPushButton::clicked, this, &TaskChecklistEditor::addItem);
    m_rows->addWidget(add, 0, Qt::AlignLeft);
    // Needs the heading and the add button in the layout already: the rows are inserted between
    // them, at position 1.
    rebuild();
}

void TaskChecklistEditor::addItem()
{
    m_items.append(QJsonObject { { "text", QString() }, { "done", false } });
    rebuild();
    // The new item is the one to type into.
    const QList<QLineEdit*> texts = m_list->findChildren<QLineEdit*>();
    // Fields are created in item order and findChildren keeps that order, so the last one belongs
    // to the item just appended. The replaced rows are not searched, since m_list already points
    // to the new container.
    if (!texts.isEmpty())
        texts.last()->setFocus(Qt::OtherFocusReason);
}

void TaskChecklistEditor::removeItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    rebuild();
}

void TaskChecklistEditor::rebuild()
{
    // Later: the remove button being clicked lives in the old rows.
    if (m_list) {
        // Deletion waits for the event loop, so the old container is taken out of the layout and
        // hidden now; otherwise both lists would be there until then.
        m_rows->removeWidget(m_list);
        m_list->hide();
        m_list->deleteLater();
    }
    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("taskChecklistItems"));
    auto* column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (int index = 0; index < m_items.size(); ++index) {
        auto* row = new QHBoxLayout;
        auto* done = new QCheckBox(m_list);
        done->setObjectName(QStringLiteral("taskChecklistDone"));
        // Set before the handler is connected, so filling the row writes nothing back. An item
        // without a boolean "done" shows unticked.
        done->setChecked(m_items.at(index).value(u"done").toBool(false));
        connect(done, &QCheckBox::toggled, this, [this, index](bool checked) {
            // Replaced rows live on until their deferred deletion and keep their old index. With
            // three items and one removed, the old third row still holds index 2 while the size is
            // 2, so it must not write.
            if (index < m_items.size())
                m_items[index].insert("done", checked);
        });
        auto* text = new QLineEdit(m_items.at(index).value(u"text").toString(), m_list);
        text->setObjectName(QStringLiteral("taskChecklistText"));
        text->setPlaceholderText(QStringLiteral("Item"));
        text->setFrame(false);
        text->setProperty("dense", true);
        connect(text, &QLineEdit::textEdited, this, [this, index](const QString& typed) {
            if (index < m_items.size())
                m_items[index].insert("text", typed);
        });
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover item"), m_list, 18, 32);
        remove->setObjectName(QStringLiteral("taskChecklistRemove"));
        connect(remove, &AppIconButton::clicked, this, [this, index] { removeItem(index); });
        row->addWidget(done);
        row->addWidget(text, 1);
        row->addWidget(remove);
        column->addLayout(row);
    }
    m_rows->insertWidget(1, m_list);
}

} // namespace oravela

#include "moc_task_checklist_editor.cpp"
