#include "features/clinical_media/widgets/clinical_photo_folder_trash_dialog.h"

#include "core/api/patient_file/clinical_photo_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

ClinicalPhotoFolderTrashDialog::ClinicalPhotoFolderTrashDialog(QWidget* context, QString patientId)
    : AppDialog(dialogParentFor(context))
    , m_patientId(std::move(patientId))
{
    setObjectName(QStringLiteral("clinicalPhotoFolderTrash"));
    setWindowTitle(QStringLiteral("Lixeira de pastas"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(new AppDialogTitle(QStringLiteral("Lixeira de pastas"), this));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(m_scroll);
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidget(list);
    layout->addWidget(m_scroll, 1);
    m_close = makeTextButton(QStringLiteral("Fechar"), this);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_close, 0, Qt::AlignRight);
    load();
}

void ClinicalPhotoFolderTrashDialog::load()
{
    // Only the first load blanks the list; after a restore the old rows stay until the new ones come.
    if (m_folders.isEmpty()) {
        m_loading = true;
        showFolders();
    }
    whileAlive(
        this, readProvider(clinicalPhotoApiProvider).getClinicalPhotoFolders(m_patientId, true),
        [this](JsonList folders) {
            m_folders = std::move(folders);
            m_loading = false;
            m_restoring = false;
            m_failed = false;
            showFolders();
        },
        [this](std::exception_ptr) {
            m_folders.clear();
            m_loading = false;
            m_restoring = false;
            m_failed = true;
            showFolders();
            AppNotice::show(this, QStringLiteral("Não consegui carregar a lixeira."));
        });
}

void ClinicalPhotoFolderTrashDialog::restore(const QString& folderId)
{
    // A second click would restore it again and report the refusal after the success.
    if (m_restoring)
        return;
    // Taken before the rows are locked: a locked button hands the focus on to "Fechar".
    m_focusInList = m_scroll->widget()->isAncestorOf(QApplication::focusWidget());
    setRestoring(true);
    whileAlive(
        this, readProvider(clinicalPhotoApiProvider).restoreClinicalPhotoFolder(m_patientId, folderId),
        [this] {
            m_restored = true;
            load();
        },
        [this](std::exception_ptr error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Não consegui restaurar"), error));
            if (!isOutcomeUnknown(error)) {
                setRestoring(false);
                if (const QList<QWidget*> stops = tabStopsWithin(m_scroll->widget());
                    std::exchange(m_focusInList, false) && !stops.isEmpty())
                    stops.first()->setFocus(Qt::TabFocusReason);
                return;
            }
            // The folder may be back: both lists are read again.
            m_restored = true;
            load();
        });
}

// The rows stay locked until the list is read again, as the restored folder is still among them.
void ClinicalPhotoFolderTrashDialog::setRestoring(bool restoring)
{
    m_restoring = restoring;
    for (QPushButton* restoreButton : findChildren<QPushButton*>(QStringLiteral("clinicalPhotoFolderRestore")))
        restoreButton->setEnabled(!restoring);
}

void ClinicalPhotoFolderTrashDialog::showFolders()
{
    // The rows are made after "Fechar": they keep the list's place in the Tab order, and a row restored from the
    // keyboard hands the focus on to what is left.
    QWidget* list = m_scroll->widget();
    const bool hadFocus = std::exchange(m_focusInList, false) || list->isAncestorOf(QApplication::focusWidget());
    const auto ordered = qScopeGuard([this, list, hadFocus] {
        keepTabStopsInPlace(list);
        if (!hadFocus)
            return;
        const QList<QWidget*> stops = tabStopsWithin(list);
        (stops.isEmpty() ? static_cast<QWidget*>(m_close) : stops.first())->setFocus(Qt::TabFocusReason);
    });
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_loading) {
        m_list->addWidget(new BusySpinner(24, appColors().sage600), 0, Qt::AlignCenter);
        fitList();
        return;
    }
    if (m_failed) {
        // A trash that could not be read is not an empty one.
        auto* failure = new ErrorState(QStringLiteral("Não consegui carregar a lixeira."));
        failure->setObjectName(QStringLiteral("clinicalPhotoFolderTrashFailure"));
        connect(failure, &ErrorState::retryRequested, this, &ClinicalPhotoFolderTrashDialog::load);
        m_list->addWidget(failure);
        fitList();
        return;
    }
    if (m_folders.isEmpty()) {
        m_list->addWidget(new QLabel(QStringLiteral("Nenhuma pasta na lixeira.")));
        fitList();
        return;
    }
    for (const QJsonObject& folder : m_folders) {
        if (m_list->count() > 0)
            m_list->addWidget(new DividerLine);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto* icon = new QLabel(row);
        icon->setPixmap(iconPixmap(u"folder_delete", appColors().inkMuted, 20));
        line->addWidget(icon);
        auto* name = new QLabel(readText(folder, u"name"), row);
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name, 1);
        QPushButton* restoreButton = makeTextButton(QStringLiteral("Restaurar"), row);
        restoreButton->setObjectName(QStringLiteral("clinicalPhotoFolderRestore"));
        restoreButton->setEnabled(!m_restoring);
        const QString id = jsonIdAsString(folder.value(u"id")).value_or(QString());
        connect(restoreButton, &QPushButton::clicked, this, [this, id] { restore(id); });
        line->addWidget(restoreButton);
        m_list->addWidget(row);
    }
    m_list->addStretch(1);
    fitList();
}

// The list is as tall as its rows, up to 360, and scrolls beyond.
void ClinicalPhotoFolderTrashDialog::fitList()
{
    // Measured from the rows themselves: rows just added are not shown yet, so the layout would count none.
    int height = 0;
    for (int index = 0; index < m_list->count(); ++index) {
        const QLayoutItem* item = m_list->itemAt(index);
        const QWidget* widget = item->widget();
        height
            += (widget ? widget->sizeHint().height() : item->sizeHint().height()) + (index > 0 ? m_list->spacing() : 0);
    }
    m_scroll->setFixedHeight(std::min(360, height));
    adjustSize();
}

QCoro::Task<bool> showClinicalPhotoFolderTrash(QWidget* context, QString patientId)
{
    QPointer<ClinicalPhotoFolderTrashDialog> dialog(new ClinicalPhotoFolderTrashDialog(context, std::move(patientId)));
    // The answer is read before the dialog is deleted.
    bool restored = false;
    QObject::connect(dialog, &QDialog::finished, dialog, [&restored, dialog] { restored = dialog->restored(); });
    co_await runAppDialog(dialog, QStringLiteral("clinical_photo_folder_trash"));
    co_return restored;
}

} // namespace oravela

#include "moc_clinical_photo_folder_trash_dialog.cpp"
