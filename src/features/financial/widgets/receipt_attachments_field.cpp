/*
 * Holds the chosen files in memory and draws one chip for each. The list is the only state: pick
 * passes its result to take, take and removeAt change the list, and both then call showFiles,
 * which rebuilds all chips, before they emit filesChanged. Nothing is uploaded here; the owner
 * reads files() when it saves.
 */
#include "features/financial/widgets/receipt_attachments_field.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QWidget* attachmentChip(const QString& name, QWidget* parent)
{
    auto* chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("receiptChip"));
    chip->setStyleSheet(QStringLiteral("QFrame#receiptChip { border: 1px solid %1; border-radius: 14px; }")
                            .arg(appColors().sage300.name()));
    auto* layout = new QHBoxLayout(chip);
    // The narrow right margin leaves the edge to the remove button, which showFiles appends to
    // this layout.
    layout->setContentsMargins(10, 0, 2, 0);
    layout->setSpacing(2);
    auto* label = new ElidedLabel(name, chip);
    // Caps a long name, so that one chip cannot fill the row.
    label->setMaximumWidth(220);
    layout->addWidget(label);
    return chip;
}

} // namespace

ReceiptAttachmentsField::ReceiptAttachmentsField(const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_attach(makeOutlinedButton(QStringLiteral("Anexar"), this))
    , m_chips(new QWidget(this))
    , m_chipLayout(new FlowLayout(m_chips, 8, 6))
{
    setObjectName(QStringLiteral("receiptAttachments"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(caption, this);
    title->setProperty("textRole", QStringLiteral("caption"));
    header->addWidget(title, 1);
    m_attach->setIcon(themedIcon(u"attach_file", appColors().sage700));
    m_attach->setObjectName(QStringLiteral("receiptAttach"));
    header->addWidget(m_attach);
    layout->addLayout(header);
    layout->addWidget(m_chips);
    m_chips->hide();
    connect(m_attach, &QPushButton::clicked, this, &ReceiptAttachmentsField::pick);
}

void ReceiptAttachmentsField::setLocked(bool locked)
{
    m_locked = locked;
    // The chips are rebuilt because their remove buttons take the lock state when they are made.
    showFiles();
}

void ReceiptAttachmentsField::pick()
{
    const FilePickOptions options { true, { "jpg", "jpeg", "png", "webp", "pdf" } };
    whileAlive(this, readProvider(filePickerProvider).pickFiles(this, options),
        [this](std::optional<QList<ChosenFile>> picked) {
            // No list means that nothing changes and filesChanged is not emitted.
            if (picked)
                take(*picked);
        });
}

void ReceiptAttachmentsField::take(const QList<ChosenFile>& picked)
{
    // With two files held and three picked, room is 1 and only the first is looked at. The lower
    // bound of 0 matters because mid reads a length of -1 as "up to the end".
    const qsizetype room = maxFiles - m_files.size();
    for (const ChosenFile& file : picked.mid(0, std::max<qsizetype>(room, 0))) {
        // A file of exactly 10485760 bytes (10 × 1024 × 1024) still passes. One that is too large
        // is skipped with a warning, and the loop goes on.
        if (file.bytes.size() > maxFileBytes) {
            AppNotice::warning(this, QStringLiteral("Arquivo \"%1\" muito grande. Máximo 10 MB.").arg(file.name));
            continue;
        }
        m_files.append(file);
    }
    showFiles();
    Q_EMIT filesChanged();
}

void ReceiptAttachmentsField::removeAt(int index)
{
    // Guards against a locked field as well as an index outside the list.
    if (m_locked || index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    showFiles();
    Q_EMIT filesChanged();
}

void ReceiptAttachmentsField::showFiles()
{
    // takeAt hands over the layout item, which does not own its widget, so both are deleted.
    while (QLayoutItem* item = m_chipLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int index = 0; index < m_files.size(); ++index) {
        QWidget* chip = attachmentChip(m_files.at(index).name, m_chips);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), chip, 16, 28);
        remove->setEnabled(!m_locked);
        // Capturing the position works because each change rebuilds the chips: after A is removed
        // from A, B, C, the new chip for B holds 0.
        connect(remove, &AppIconButton::clicked, this, [this, index] { removeAt(index); });
        chip->layout()->addWidget(remove);
        m_chipLayout->addWidget(chip);
    }
    // Chips made now would otherwise be walked after the dialog's buttons.
    keepTabStopsInPlace(m_chips);
    // An empty row is hidden so that it takes no space under the header.
    m_chips->setVisible(!m_files.isEmpty());
    // Attaching stops at the limit and comes back once a file is removed.
    m_attach->setEnabled(!m_locked && m_files.size() < maxFiles);
}

} // namespace oravela

#include "moc_receipt_attachments_field.cpp"
