/*
 * Holds the files picked for a note that has no id yet, shows them as removable chips and uploads
 * them once the id is known. The picked lists are the single source: a change to them or to the
 * saving and uploading flags ends in refresh(), which rebuilds the chips and updates the attach
 * buttons. Picking and uploading are coroutines that may outlive the widget, so they check a
 * QPointer after each wait before touching members.
 */
#include "features/clinical_notes/widgets/composer_attachments.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "features/clinical_media/exam_result_upload.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace oravela {

ComposerAttachments::ComposerAttachments(QString patientId, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
{
    setObjectName(QStringLiteral("evolutionAttachments"));
    // Installed before the first refresh(), which takes items from layout() and adds chips to it.
    new FlowLayout(this, 6, 6);
    refresh();
}

QPushButton* ComposerAttachments::createAttachButton(QWidget* parent)
{
    QPushButton* button = makeTextButton(QString(), parent);
    button->setObjectName(QStringLiteral("evolutionAttach"));
    connect(button, &QPushButton::clicked, this, [this] { pick(); });
    // The button belongs to the parent it was given, so it can be destroyed before this widget;
    // the list's QPointer then turns null. It is made without a text, and the refresh() below
    // gives it one.
    m_buttons.append(button);
    refresh();
    return button;
}

QAbstractButton* ComposerAttachments::createAttachIconButton(QWidget* parent)
{
    auto* button = new AppIconButton(AppIconKind::attachFile, QString(), parent);
    button->setObjectName(QStringLiteral("evolutionAttachIcon"));
    connect(button, &QAbstractButton::clicked, this, [this] { pick(); });
    m_buttons.append(button);
    refresh();
    return button;
}

void ComposerAttachments::setSaving(bool saving)
{
    m_saving = saving;
    refresh();
}

QCoro::Task<> ComposerAttachments::pick()
{
    // The buttons stay enabled while the picker is open, so m_picking is what stops a second press
    // from opening another.
    if (m_saving || m_uploading || m_picking)
        co_return;
    QPointer<ComposerAttachments> self(this);
    m_picking = true;
    QCoro::Task<std::optional<PickedRecordAttachments>> asking = pickRecordAttachments(this);
    const std::optional<PickedRecordAttachments> chosen = co_await std::move(asking);
    if (!self)
        co_return;
    m_picking = false;
    // A new choice is added to the earlier ones. Without a choice the list stays as it was.
    if (chosen) {
        m_picked.files.append(chosen->files);
        m_picked.exams.append(chosen->exams);
    }
    refresh();
}

QCoro::Task<QString> ComposerAttachments::uploadTo(QString recordId)
{
    if (recordId.isEmpty() || m_picked.isEmpty())
        co_return QString();
    QPointer<ComposerAttachments> self(this);
    m_uploading = true;
    refresh();
    QCoro::Task<RecordAttachmentOutcome> upload = uploadRecordAttachments(m_patientId, m_picked, recordId);
    const RecordAttachmentOutcome outcome = co_await std::move(upload);
    // The list is emptied whatever the outcome; failed files are named in the answer instead of
    // staying as chips. The outcome is a local value, so the answer is complete even if the widget
    // is gone.
    if (self) {
        m_picked = {};
        m_uploading = false;
        refresh();
    }
    // An exam whose tag was refused is attached: saying it failed would invite a second copy.
    QStringList lines;
    if (!outcome.failed.isEmpty())
        lines.append(QStringLiteral("A evolução foi salva, mas estes anexos falharam: ")
            + outcome.failed.join(QStringLiteral(", ")));
    // One line per exam: failed a.pdf and b.pdf with untagged c.pdf give two lines, the first
    // naming both failures.
    for (const QString& name : outcome.untagged)
        lines.append(name + QStringLiteral(": anexado, sem tag"));
    if (!outcome.unconfirmed.isEmpty())
        lines.append(examUnconfirmedPart(outcome.unconfirmed));
    co_return lines.join(u'\n');
}

void ComposerAttachments::refresh()
{
    const QString label
        = count() == 0 ? QStringLiteral("Anexar arquivos") : QStringLiteral("Anexar mais (%1)").arg(count());
    for (const QPointer<QAbstractButton>& button : std::as_const(m_buttons)) {
        if (!button)
            continue;
        if (qobject_cast<AppIconButton*>(button))
            button->setToolTip(label);
        else
            button->setText(label);
        button->setEnabled(!m_saving && !m_uploading);
    }
    // takeAt() gives up the item, and an item does not own its widget, so both are deleted here.
    // This is also why a chip's own click must not reach this loop directly.
    while (QLayoutItem* item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The chip remembers its index, which stays right because the chips are rebuilt after each
    // change to the lists.
    for (int index = 0; index < m_picked.files.size(); ++index)
        addChip(m_picked.files.at(index).name, false, index);
    for (int index = 0; index < m_picked.exams.size(); ++index)
        addChip(m_picked.exams.at(index).file.name, true, index);
    // The chips are made after the bar was placed: without this Tab would reach them after the whole page.
    keepTabStopsInPlace(this);
    setVisible(count() > 0);
}

void ComposerAttachments::addChip(const QString& name, bool exam, int index)
{
    auto* chip = new QWidget(this);
    chip->setObjectName(QStringLiteral("evolutionAttachmentChip"));
    // Outlined like the kit's chips, so each file reads as one thing with its remove mark.
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("QWidget#evolutionAttachmentChip { border: 1px solid %1; border-radius: 8px; "
                                       "background: %2; }")
                            .arg(appColors().border.name(), appColors().surface.name()));
    auto* line = new QHBoxLayout(chip);
    line->setContentsMargins(8, 2, 2, 2);
    line->setSpacing(4);
    if (exam) {
        auto* icon = new QLabel(chip);
        icon->setPixmap(iconPixmap(QStringLiteral("science"), palette().color(QPalette::Text), 14));
        line->addWidget(icon);
    }
    auto* label = new QLabel(chip);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("small"));
    // Measured in the small font the style sheet gives it.
    label->ensurePolished();
    // Cut to 220 pixels with an ellipsis; the tooltip keeps the full name.
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, 220));
    label->setToolTip(name);
    line->addWidget(label);
    auto* drop = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), chip, 14, 24);
    drop->setEnabled(!m_saving && !m_uploading);
    connect(drop, &AppIconButton::clicked, this, [this, exam, index] { remove(exam, index); });
    line->addWidget(drop);
    layout()->addWidget(chip);
}

// Queued: the chip holding the button is rebuilt with the list.
void ComposerAttachments::remove(bool exam, int index)
{
    // Flags and bounds are tested when the call runs, not at the click. With one file and two
    // queued clicks on index 0, the second finds an empty list and removes nothing.
    QMetaObject::invokeMethod(
        this,
        [this, exam, index] {
            if (m_saving || m_uploading)
                return;
            if (exam && index < m_picked.exams.size())
                m_picked.exams.removeAt(index);
            else if (!exam && index < m_picked.files.size())
                m_picked.files.removeAt(index);
            refresh();
        },
        Qt::QueuedConnection);
}

} // namespace oravela

#include "moc_composer_attachments.cpp"
