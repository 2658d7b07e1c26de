/*
 * Runs the load and save cycle shared by the settings tabs, which supply only fetch, send and
 * their texts. A subclass fills form(), then calls load(); runLoad awaits fetch and runSave awaits
 * send, each recording its progress in m_loading, m_saving and m_loaded. redraw alone turns these
 * flags into the visible page and the state of the save button, so a change of flag must be
 * followed by it. Both coroutines check that the tab still exists before touching it after a wait.
 */
#include "features/clinical_notes/widgets/record_settings_tab.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/contract_variable_button.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

// Does not start the load itself: fetch is pure virtual, and the subclass part does not exist yet
// while this constructor runs. The pages must be added in this order, since redraw picks them by
// index: 0 spinner, 1 error, 2 form.
RecordSettingsTab::RecordSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
    , m_error(new ErrorState(QString(), m_pages))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);
    auto* loading = new QWidget(m_pages);
    auto* center = new QVBoxLayout(loading);
    center->addWidget(new BusySpinner(28, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    m_error->setObjectName(QStringLiteral("recordSettingsLoadError"));
    connect(m_error, &ErrorState::retryRequested, this, &RecordSettingsTab::load);
    m_pages->addWidget(m_error);
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 8, 0);
    m_form = new QVBoxLayout;
    m_form->setSpacing(10);
    pageColumn->addLayout(m_form);
    pageColumn->addStretch(1);
    m_saveRow = new QHBoxLayout;
    m_saveRow->addStretch(1);
    m_save = makeFilledButton(QStringLiteral("Salvar"), page);
    m_save->setObjectName(QStringLiteral("recordSettingsSave"));
    connect(m_save, &QPushButton::clicked, this, [this] { runSave(); });
    m_saveRow->addWidget(m_save);
    // Adds no stretch now, but holds item 2 of the row, whose factor setSaveAtStart changes.
    m_saveRow->addStretch(0);
    pageColumn->addLayout(m_saveRow);
    scroll->setWidget(page);
    m_pages->addWidget(scroll);
}

void RecordSettingsTab::setSaveIcon(const QString& icon)
{
    m_save->setIcon(themedIcon(icon, Qt::white));
    // Made once. If setSaveRingInPlaceOfLabel ran first, its ring and the place it takes are kept.
    if (!m_saveBusy)
        m_saveBusy = new BusyButtonIcon(m_save, Qt::white);
    redraw();
}

void RecordSettingsTab::setSaveRingInPlaceOfLabel()
{
    if (!m_saveBusy)
        m_saveBusy = new BusyButtonIcon(m_save, Qt::white, BusyButtonIcon::Place::label);
}

// Items 0 and 2 of the row are the spacers around the button. At the start their factors are 0 and
// 1, so the free width falls to its right; at the end they are 1 and 0.
void RecordSettingsTab::setSaveAtStart(bool atStart)
{
    m_saveRow->setStretch(0, atStart ? 0 : 1);
    m_saveRow->setStretch(2, atStart ? 1 : 0);
}

void RecordSettingsTab::load() { runLoad(); }

void RecordSettingsTab::setSaveLabel(const QString& label)
{
    m_saveLabel = label;
    redraw();
}

QCoro::Task<> RecordSettingsTab::runLoad()
{
    // A second call while one runs is dropped, so two fetches never fill the form at once.
    if (m_loading)
        co_return;
    m_loading = true;
    redraw();
    QPointer<RecordSettingsTab> self(this);
    // The failure is carried out of the handler so that success and failure share the check for a
    // closed tab and the reset of m_loading below.
    std::exception_ptr failure;
    try {
        co_await fetch();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_loading = false;
    // Once true it stays true: a failed reload after a good load keeps the form on screen and
    // savable, and the error page is shown only when no load has yet succeeded.
    m_loaded = !failure || m_loaded;
    if (failure) {
        // Only a 403 with a refusal text counts as refused. The retry button is set again on each
        // failure, so a refusal followed by a network error brings it back.
        const bool refused = failureStatus(failure) == 403 && !refusalText().isEmpty();
        m_error->setMessage(refused ? refusalText() : errorNotice(loadFailureContext(), failure));
        m_error->retryButton()->setVisible(!refused);
    }
    redraw();
}

QCoro::Task<> RecordSettingsTab::runSave()
{
    if (!m_loaded || m_saving)
        co_return;
    m_saving = true;
    redraw();
    QPointer<RecordSettingsTab> self(this);
    try {
        co_await send();
        if (self)
            AppNotice::info(this, savedNotice());
    } catch (...) {
        if (self)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar"), std::current_exception()));
    }
    if (!self)
        co_return;
    m_saving = false;
    redraw();
}

// Safe to repeat after any change of flags. The spinner page stands only for a first load; a
// reload leaves the form in view.
void RecordSettingsTab::redraw()
{
    if (m_loading && !m_loaded)
        m_pages->setCurrentIndex(0);
    else
        m_pages->setCurrentIndex(m_loaded ? 2 : 1);
    m_save->setEnabled(m_loaded && !m_saving);
    // A turning ring keeps the button's text itself while it turns.
    if (!m_saveBusy || !m_saveBusy->isBusy())
        m_save->setText(m_saving && !m_saveBusy ? QStringLiteral("Salvando…") : m_saveLabel);
    if (m_saveBusy)
        m_saveBusy->setBusy(m_saving);
    m_save->setVisible(!m_saveLabel.isEmpty());
}

QPushButton* RecordSettingsTab::variableButton(
    QPlainTextEdit* field, const QList<std::pair<QString, QString>>& variables)
{
    QList<TextVariable> entries;
    for (const auto& [label, token] : variables)
        entries.append({ label, token });
    return new ContractVariableButton(field, entries, this);
}

} // namespace oravela

#include "moc_record_settings_tab.cpp"
