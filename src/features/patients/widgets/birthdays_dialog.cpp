/*
 * Builds the birthdays dialog and keeps its widgets in step with one load state. The constructor
 * lays out the header, tabs and stacked body once and then starts the first request. From there a
 * tab, the month list or the retry button leads to load(), which asks the patient API for the
 * birthdays of month() and stores the answer in m_state. Each change of state ends in redraw(),
 * which derives texts, visibility and the page shown from m_state, m_tab, m_customMonth and
 * m_exporting, so handlers change those fields and never the widgets directly. The CSV export runs
 * beside the load with its own flag.
 */
#include "features/patients/widgets/birthdays_dialog.h"

#include "core/api/patient/patient_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_select_option.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/patients/models/birthday_months.h"
#include "features/patients/widgets/birthday_tile_delegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Page indexes of m_body. A QStackedWidget numbers its pages in the order they were added, so
// buildBody() must add them in this same order.
enum BirthdaysPage { birthdaysLoadingPage, birthdaysFailedPage, birthdaysEmptyPage, birthdaysListPage };

// Index of the "Escolher mês" chip, which follows the three month chips 0 to 2. Those three
// indexes double as month offsets in month(), so another month chip would have to move this number
// too.
constexpr int birthdaysCustomTab = 3;

QLabel* birthdaysIconLabel(const QString& icon, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(iconPixmap(icon, color, size));
    return label;
}

} // namespace

// m_customMonth starts from currentMonth(), which reads m_today, so m_today has to be declared
// before it in the class. load() comes last because it ends in redraw(), which touches the widgets
// that the three build methods create.
BirthdaysDialog::BirthdaysDialog(QWidget* context, std::optional<QDate> today)
    : AppDialog(dialogParentFor(context))
    , m_today(today)
    , m_customMonth(currentMonth())
{
    setObjectName(QStringLiteral("birthdaysDialog"));
    setWindowTitle(QStringLiteral("Aniversariantes"));
    setFixedWidth(std::min(640, int(DialogMetrics::dialogWidth(context, 640))));
    setMaximumHeight(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(buildHeader());
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("birthdaysSubtitle"));
    m_subtitle->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_subtitle);
    column->addWidget(buildTabs());
    column->addWidget(buildBody(), 1);
    // The maximum height alone would let the dialog open smaller; this opens it at the full 560,
    // so its height does not depend on which page shows first.
    resize(width(), 560);
    load();
}

// The title stays empty here, since redraw() writes it with the month's name. Its stretch of 1
// takes the spare width and keeps the buttons at the right edge.
QWidget* BirthdaysDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(birthdaysIconLabel(QStringLiteral("cake"), appColors().gold600, 24, header));
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("birthdaysTitle"));
    m_title->setProperty("textRole", QStringLiteral("subtitle"));
    // On a narrow dialog the title wraps rather than running under "Exportar".
    m_title->setWordWrap(true);
    row->addWidget(m_title, 1);
    m_export = makeTextButton(QStringLiteral("Exportar"), header);
    m_export->setObjectName(QStringLiteral("birthdaysExport"));
    m_export->setIcon(themedIcon(QStringLiteral("download"), appColors().sage600));
    // While the file is made, a ring turns where the download icon stands.
    m_exportBusy = new BusyButtonIcon(m_export, appColors().sage600);
    connect(m_export, &QPushButton::clicked, this, &BirthdaysDialog::exportList);
    row->addWidget(m_export);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header);
    connect(close, &AppIconButton::clicked, this, &BirthdaysDialog::reject);
    row->addWidget(close);
    return header;
}

// Chip labels use the same monthAt(now, offset) that month() applies to the selected tab, so a
// chip's label and the month it requests come from one rule.
QWidget* BirthdaysDialog::buildTabs()
{
    const int now = currentMonth();
    QStringList labels;
    for (int offset = 0; offset < 3; ++offset)
        labels.append(BirthdayMonths::capitalizedName(BirthdayMonths::monthAt(now, offset)));
    labels.append(QStringLiteral("Escolher mês"));
    for (int tab = 0; tab < labels.size(); ++tab) {
        auto* chip = new AppTabChip(labels.at(tab), tab == 0, std::nullopt, this);
        chip->setObjectName(QStringLiteral("birthdaysTab"));
        // The tab index is captured by value: the loop variable is long gone when the chip is
        // clicked.
        connect(chip, &AppTabChip::clicked, this, [this, tab] { select(tab); });
        m_tabs.append(chip);
    }
    m_monthList = new AppChipSelect(QString(), this);
    m_monthList->setObjectName(QStringLiteral("birthdaysMonthList"));
    QList<AppSelectOption> months;
    for (int month = 1; month <= 12; ++month)
        months.append(labeledValueOption(BirthdayMonths::capitalizedName(month), month));
    m_monthList->setOptions(months);
    // select() stores the picked month in m_customMonth before redraw() writes that field back
    // into the list, so the list keeps showing what the user just picked.
    connect(m_monthList, &AppChipSelect::valueChanged, this,
        [this](const QVariant& value) { select(birthdaysCustomTab, value.toInt()); });
    // Wraps on normal windows; one line that scrolls sideways on compact ones.
    QList<QWidget*> children(m_tabs.begin(), m_tabs.end());
    children.append(m_monthList);
    return new FilterStrip(children, 8, 8, this);
}

// Adds the pages in the order of BirthdaysPage: loading, failed, empty, list. They are built once
// and stay alive; redraw() only switches between them.
QWidget* BirthdaysDialog::buildBody()
{
    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(32, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);

    auto* failed = new QWidget(m_body);
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    failedColumn->addWidget(new QLabel(QStringLiteral("Erro ao carregar aniversariantes"), failed), 0, Qt::AlignCenter);
    QPushButton* retry = makeTextButton(QStringLiteral("Tentar novamente"), failed);
    // Retrying leaves m_tab and m_customMonth alone, so it asks for the same month again.
    connect(retry, &QPushButton::clicked, this, &BirthdaysDialog::load);
    failedColumn->addWidget(retry, 0, Qt::AlignCenter);
    failedColumn->addStretch(1);
    m_body->addWidget(failed);

    auto* empty = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(
        birthdaysIconLabel(QStringLiteral("celebration"), appColors().inkMuted, 40, empty), 0, Qt::AlignCenter);
    // No text yet: the sentence names the period, which changes with the tab, so redraw() fills it
    // in.
    m_empty = new QLabel(empty);
    m_empty->setProperty("textRole", QStringLiteral("muted"));
    emptyColumn->addWidget(m_empty, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    m_body->addWidget(empty);

    auto* list = new QListView(m_body);
    list->setObjectName(QStringLiteral("birthdaysList"));
    // Model and delegate are children of the list because a Qt view does not take ownership of
    // either; this way they are destroyed with it.
    m_tiles = new JsonRecordModel(list);
    m_tiles->setColumns({ DataColumn::text(QStringLiteral("full_name"), QStringLiteral("Paciente")) });
    list->setModel(m_tiles);
    m_tileDelegate = new BirthdayTileDelegate(list);
    list->setItemDelegate(m_tileDelegate);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setCursor(Qt::PointingHandCursor);
    connect(list, &QListView::clicked, this,
        [this](const QModelIndex& index) { choose(index.data(JsonRecordModel::RecordRole).toJsonObject()); });
    // Enter opens the tile under the keyboard; a style that also activates on click opens it only once.
    connect(list, &QListView::activated, this,
        [this](const QModelIndex& index) { choose(index.data(JsonRecordModel::RecordRole).toJsonObject()); });
    m_body->addWidget(list);
    return m_body;
}

// A date given to the constructor wins; otherwise the day comes from the clinic's clock, read anew
// on each call.
int BirthdaysDialog::currentMonth() const
{
    return (m_today ? *m_today : readProvider(clinicClockProvider).today()).month();
}

// Tabs 0 to 2 serve directly as offsets from the current month: in May, tab 2 asks for monthAt(5,
// 2), which is July. The custom tab ignores the current month.
int BirthdaysDialog::month() const
{
    return m_tab == birthdaysCustomTab ? m_customMonth : BirthdayMonths::monthAt(currentMonth(), m_tab);
}

bool BirthdaysDialog::canExport() const
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("patients"), QStringLiteral("export"));
}

// Without customMonth the earlier pick survives: after select(3, 9), going to tab 0 and back with
// select(3) shows September again. Both fields must be set before load(), which reads them through
// month().
void BirthdaysDialog::select(int tab, std::optional<int> customMonth)
{
    m_tab = tab;
    if (customMonth)
        m_customMonth = *customMonth;
    load();
}

// Starts a request for month() and returns at once. The redraw at the end shows the state right
// after begin(), while the callbacks redraw later and only if m_state accepted their ticket, so a
// dropped answer leaves the screen untouched.
void BirthdaysDialog::load()
{
    // The ticket drops the answer of a month the user already left.
    const auto ticket = m_state.begin();
    // Declared before the API call so that it is in place while the request is created; it ends
    // when load() returns, not when the answer arrives.
    const RequestOwnerGuard owner(this);
    QCoro::Task<JsonList> task = readProvider(patientApiProvider).getPatientBirthdays(month());
    whileAlive(
        this, std::move(task),
        [this, ticket](const JsonList& patients) {
            // The list is reordered before it is stored, so redraw() and callers of state() see
            // the same order.
            if (m_state.succeed(ticket, BirthdayMonths::todayFirst(patients)))
                redraw();
        },
        [this, ticket](const std::exception_ptr&) {
            if (m_state.fail(ticket, QStringLiteral("Erro ao carregar aniversariantes")))
                redraw();
        });
    redraw();
}

// Can be called at any moment after construction of the widgets, since it recomputes everything
// from the fields and keeps nothing of its own.
void BirthdaysDialog::redraw()
{
    const int shown = month();
    const bool loading = m_state.isLoading();
    const bool failed = m_state.status() == LoadStatus::failed;
    // Stays empty while loading or after a failure, even if m_state still holds a value, so an
    // earlier month's patients are not shown under the new title.
    const JsonList patients = m_state.hasValue() && !loading && !failed ? *m_state.value() : JsonList();
    const QString period = BirthdayMonths::periodPhrase(m_tab == 0, shown);
    m_title->setText(QStringLiteral("Aniversariantes de ") + BirthdayMonths::name(shown));
    // Noun and verb are passed together because both change with the count: "paciente faz" for
    // one, "pacientes fazem" for several.
    m_subtitle->setText(loading
            ? QStringLiteral("Carregando...")
            : countedText(patients.size(), QStringLiteral("paciente faz"), QStringLiteral("pacientes fazem"))
                + QStringLiteral(" aniversário ") + period);
    for (int tab = 0; tab < m_tabs.size(); ++tab)
        m_tabs.at(tab)->setSelected(tab == m_tab);
    m_monthList->setVisible(m_tab == birthdaysCustomTab);
    m_monthList->setValue(m_customMonth);
    // Export is offered only for a loaded month with at least one patient and a user who has the
    // right. While a file is being made the button is disabled, not hidden, so the busy ring has a
    // place to turn.
    m_export->setVisible(!loading && !failed && !patients.isEmpty() && canExport());
    m_export->setEnabled(!m_exporting);
    m_exportBusy->setBusy(m_exporting);
    m_empty->setText(QStringLiteral("Nenhum aniversariante ") + period + u'.');
    if (loading)
        m_body->setCurrentIndex(birthdaysLoadingPage);
    else if (failed)
        m_body->setCurrentIndex(birthdaysFailedPage);
    else if (patients.isEmpty())
        m_body->setCurrentIndex(birthdaysEmptyPage);
    else {
        // The tiles are replaced before the page is raised, so the list does not appear with the
        // previous month's patients.
        showTiles(patients);
        m_body->setCurrentIndex(birthdaysListPage);
    }
}

// setMonth() only stores the number and repaints nothing, so it goes first: tiles drawn for the
// new records then already find the new month.
void BirthdaysDialog::showTiles(const JsonList& patients)
{
    m_tileDelegate->setMonth(month());
    m_tiles->setRecords(patients);
}

// Both clicked and activated of the list end here, and one click may raise both. A patient without
// a usable id is ignored and the dialog stays open. An id of 42 leads to /pacientes/42/prontuario.
void BirthdaysDialog::choose(const QJsonObject& patient)
{
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    if (id.isEmpty() || m_chosen)
        return;
    // Set before accept(), so a second signal for the same click finds it and does not navigate
    // twice.
    m_chosen = true;
    accept();
    readProvider(appRouterProvider)
        .go(QStringLiteral("/pacientes/") + encodePathSegment(id) + QStringLiteral("/prontuario"));
}

// m_exporting admits one export at a time, also for callers that bypass the disabled button. It is
// cleared in both the success and the error callback; a path that skipped finish() would leave the
// button disabled and the ring turning.
void BirthdaysDialog::exportList()
{
    if (m_exporting)
        return;
    m_exporting = true;
    redraw();
    // The month is fixed now because the user may change tabs while the file is made; the file
    // name must match the month requested, not the one on screen later.
    const int chosen = month();
    const RequestOwnerGuard owner(this);
    QCoro::Task<QByteArray> task = readProvider(patientApiProvider).exportPatientBirthdays(chosen);
    const auto finish = [this] {
        m_exporting = false;
        redraw();
    };
    whileAlive(
        this, std::move(task),
        [this, finish, chosen](const QByteArray& bytes) {
            // The button is released before the bytes are handed on, so it does not stay busy
            // while the file is being saved.
            finish();
            saveDownloadOrNotice(
                this, bytes, { .name = BirthdayMonths::exportFileName(chosen), .extension = QStringLiteral(".csv") });
        },
        [this, finish](const std::exception_ptr&) {
            finish();
            AppNotice::error(this, QStringLiteral("Não consegui gerar o arquivo. Tente de novo."));
        });
}

// Resumes its caller once the dialog has closed. How it closed is dropped, since choose() does the
// navigation itself.
QCoro::Task<> showBirthdaysDialog(QWidget* context)
{
    const std::optional<QVariant> closed
        = co_await runAppDialog(new BirthdaysDialog(context), BirthdaysDialog::dialogKey);
    Q_UNUSED(closed)
}

} // namespace oravela

#include "moc_birthdays_dialog.cpp"
