/*
 * Keeps the picked receipts in m_files and draws one line per file from that list. A click on the
 * attach button runs pick, whose answer goes through take into m_files; a remove button takes its
 * file out again. Both paths, like setLocked, end in showFiles, which throws the old lines away
 * and builds them anew, so the list is the only state to change and showFiles must follow each
 * change.
 */
#include "features/payments/widgets/payment_receipts_field.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

PaymentReceiptsField::PaymentReceiptsField(QWidget* parent)
    : QWidget(parent)
    , m_list(new QWidget(this))
    , m_listLayout(new QVBoxLayout(m_list))
    , m_attach(makeOutlinedButton(QString(), this))
{
    setObjectName(QStringLiteral("paymentReceipts"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The 3 is written out here, as is the 10 MB in the warning of take; neither follows maxFiles
    // or maxFileBytes when those change.
    auto* heading = new QLabel(QStringLiteral("Comprovantes (opcional, até 3 arquivos)"), this);
    heading->setProperty("textRole", QStringLiteral("caption"));
    layout->addWidget(heading);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(2);
    layout->addWidget(m_list);
    m_attach->setObjectName(QStringLiteral("receiptAttach"));
    m_attach->setIcon(themedIcon(u"upload", appColors().sage700));
    layout->addWidget(m_attach, 0, Qt::AlignLeft);
    connect(m_attach, &QPushButton::clicked, this, &PaymentReceiptsField::pick);
    // Gives the attach button its first caption, since it was made with an empty one.
    showFiles();
}

void PaymentReceiptsField::setLocked(bool locked)
{
    m_locked = locked;
    showFiles();
}

void PaymentReceiptsField::pick()
{
    const FilePickOptions options { true, { "jpg", "jpeg", "png", "webp", "pdf" } };
    whileAlive(this, readProvider(filePickerProvider).pickFiles(this, options),
        [this](std::optional<QList<ChosenFile>> picked) {
            if (picked)
                take(*picked);
        });
}

void PaymentReceiptsField::take(const QList<ChosenFile>& picked)
{
    // With 2 files held there is room for 1, so of 3 picked only the first is looked at. The floor
    // of 0 matters because mid() takes a length of -1 as "all the rest".
    const qsizetype room = std::max<qsizetype>(maxFiles - m_files.size(), 0);
    for (const ChosenFile& file : picked.mid(0, room)) {
        // A file of exactly 10,485,760 bytes still passes; a larger one is named in a warning and
        // skipped, and the loop goes on with the next.
        if (file.bytes.size() > maxFileBytes) {
            AppNotice::warning(this, QStringLiteral("Arquivo \"%1\" muito grande. Máximo 10 MB.").arg(file.name));
            continue;
        }
        m_files.append(file);
    }
    showFiles();
}

void PaymentReceiptsField::showFiles()
{
    // Later: the line being removed holds the button whose click runs this.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        // Hidden at once, because deleteLater leaves the widget alive until control is back in the
        // event loop.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    for (int index = 0; index < m_files.size(); ++index) {
        auto* line = new QWidget(m_list);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel(line);
        icon->setTextFormat(Qt::PlainText);
        icon->setPixmap(themedIcon(u"description", appColors().sage700).pixmap(18, 18));
        row->addWidget(icon);
        row->addWidget(new ElidedLabel(m_files.at(index).name, line), 1);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), line, 16, 28);
        remove->setEnabled(!m_locked);
        // The index is fixed when the line is built and holds only because each removal rebuilds
        // all lines. The checks run again at the click, as the list or the lock may have changed
        // since.
        connect(remove, &AppIconButton::clicked, this, [this, index] {
            if (!m_locked && index < m_files.size()) {
                m_files.removeAt(index);
                showFiles();
            }
        });
        row->addWidget(remove);
        m_listLayout->addWidget(line);
    }
    keepTabStopsInPlace(m_list);
    m_list->setVisible(!m_files.isEmpty());
    m_attach->setVisible(m_files.size() < maxFiles);
    m_attach->setEnabled(!m_locked);
    m_attach->setText(m_files.isEmpty()
            ? QStringLiteral("Anexar comprovante")
            : QStringLiteral("Anexar comprovante (%1/%2)").arg(m_files.size()).arg(maxFiles));
}

} // namespace oravela

#include "moc_payment_receipts_field.cpp"
