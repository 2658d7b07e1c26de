/*
 * Lets the user search the CID-10 table and closes with the entry picked. The constructor starts
 * loading the catalogue while the user can already type; the text field and the end of the load
 * both lead to showResults, which picks one of three pages: spinner, message or result list. A
 * click or activation goes through choose, which closes the dialog with code and description, and
 * pick turns that answer back into an entry for its caller.
 */
#include "features/documents/widgets/cid10_search_dialog.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/documents/models/cid10_index.h"
#include "features/documents/widgets/cid10_result_delegate.h"
#include "features/documents/widgets/cid10_result_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

Cid10SearchDialog::Cid10SearchDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("cid10SearchDialog"));
    // Without a host window the sizes are worked out as if it were 1280 by 800.
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    const int windowWidth = host ? host->width() : 1280;
    const int windowHeight = host ? host->height() : 800;
    setFixedWidth(int(DialogMetrics::dialogWidth(windowWidth, 560)));
    // 160 is taken off the dialog's height and the rest held between 200 and 440: a height of 500
    // gives 340, 700 gives 440 and 300 gives 200.
    const int contentHeight = std::clamp(int(DialogMetrics::dialogHeight(windowHeight, windowWidth)) - 160, 200, 440);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(new AppDialogTitle(QStringLiteral("Inserir CID-10"), this));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("cid10Search"));
    m_search->setPlaceholderText(QStringLiteral("Ex.: J06.9 ou sinusite"));
    m_search->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::LeadingPosition);
    layout->addWidget(new AppFieldFrame(QStringLiteral("Código ou nome da doença"), m_search, this));

    m_states = new QStackedWidget(this);
    m_states->setFixedHeight(contentHeight);
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new BusySpinner(28, currentAccent().primary, loading), 0, Qt::AlignCenter);
    // The first page added is the one a QStackedWidget shows, so the spinner stands until
    // showResults changes it.
    m_states->addWidget(loading);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("cid10Message"));
    // The message can quote what the user typed, so markup in it has to appear as plain
    // characters.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setProperty("textRole", QStringLiteral("caption"));
    m_states->addWidget(m_message);
    m_results = new QListView;
    m_results->setObjectName(QStringLiteral("cid10Results"));
    m_results->setFrameShape(QFrame::NoFrame);
    m_results->setResizeMode(QListView::Adjust);
    m_results->setMouseTracking(true);
    m_model = new Cid10ResultModel(m_results);
    m_results->setModel(m_model);
    m_results->setItemDelegate(new Cid10ResultDelegate(m_results));
    m_states->addWidget(m_results);
    layout->addWidget(m_states);

    connect(m_search, &QLineEdit::textChanged, this, &Cid10SearchDialog::showResults);
    connect(m_results, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    // activated brings in the keyboard, while clicked makes a single click enough where the
    // platform activates on a double one.
    connect(m_results, &QListView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });
    whileAlive(
        this, readProvider(cid10CatalogProvider).load(),
        [this](std::shared_ptr<const Cid10Index> catalogue) {
            // showResults reads the field again, so text typed during the load is searched now.
            m_catalogue = std::move(catalogue);
            showResults();
        },
        [this](std::exception_ptr) {
            m_failed = true;
            showResults();
        });
    // Focus is asked for once control is back in the event loop, after the constructor has
    // finished. With m_search as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_search, [search = m_search] { search->setFocus(Qt::OtherFocusReason); });
}

// Empty while the spinner or the list shows, even if the label still holds an earlier text.
QString Cid10SearchDialog::message() const
{
    return m_states->currentWidget() == m_message ? m_message->text() : QString();
}

void Cid10SearchDialog::showMessage(const QString& text)
{
    m_message->setText(text);
    m_states->setCurrentWidget(m_message);
}

void Cid10SearchDialog::showResults()
{
    // The failure is checked before the missing catalogue: after a failed load m_catalogue stays
    // null, and the spinner would otherwise stay for good.
    if (m_failed) {
        showMessage(QStringLiteral("Não deu para abrir a tabela CID-10. Feche e tente de novo."));
        return;
    }
    // Still loading: the spinner stays, and the end of the load calls this again.
    if (!m_catalogue)
        return;
    const QString query = m_search->text().trimmed();
    if (query.isEmpty()) {
        showMessage(
            QStringLiteral("Digite o código (ex.: M54.5) ou parte do nome. Tocar no resultado põe no documento, "
                           "onde está o cursor."));
        return;
    }
    Cid10Entries found = m_catalogue->search(query);
    if (found.isEmpty()) {
        showMessage(QStringLiteral("Nenhum CID com \"") + query
            + QStringLiteral("\". Tente outra palavra ou só o começo do código."));
        return;
    }
    m_model->setEntries(std::move(found));
    // The new list starts at its first entry even if the user had scrolled the one before.
    m_results->scrollToTop();
    m_states->setCurrentWidget(m_results);
}

void Cid10SearchDialog::choose(int row)
{
    const Cid10Entries& shown = m_model->entries();
    // An invalid index has row -1, so it ends here too.
    if (row < 0 || row >= shown.size())
        return;
    const Cid10Entry& entry = shown.at(row);
    closeWith(QStringList { entry.code, entry.description });
}

QCoro::Task<std::optional<Cid10Entry>> Cid10SearchDialog::pick(QWidget* context)
{
    auto answer = runAppDialog(new Cid10SearchDialog(context), dialogKey);
    // No answer, or one that isn't a list of exactly two texts, becomes nullopt; choose is what
    // supplies the pair, code first.
    const std::optional<QVariant> value = co_await std::move(answer);
    const QStringList parts = value ? value->toStringList() : QStringList();
    if (parts.size() != 2)
        co_return std::nullopt;
    co_return Cid10Entry { parts.at(0), parts.at(1) };
}

} // namespace oravela

#include "moc_cid10_search_dialog.cpp"
