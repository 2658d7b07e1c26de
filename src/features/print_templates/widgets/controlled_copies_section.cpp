/*
 * Shows how many copies a controlled prescription gets as two segments, and stores a new choice
 * without a save button. load() reads the clinic's settings into m_read and hands the number to
 * the writer; a tap goes through choose() to the writer, which was given save() to store a number
 * and show() to draw it. m_loading and m_loaded together decide what is visible and what can be
 * tapped. A choice needs a finished read first, because save() builds its request from m_read.
 */
#include "features/print_templates/widgets/controlled_copies_section.h"

#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/loading_state.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Joins the request and the parsing in one task, so load() has a single result and a single
// failure to handle.
QCoro::Task<ControlledCopies> fetchControlledCopies(const UnitApi* units)
{
    const QJsonObject reply = co_await units->getOrganization();
    co_return readControlledCopies(reply);
}

} // namespace

ControlledCopiesSection::ControlledCopiesSection(bool mayChange, QWidget* parent)
    : QWidget(parent)
    , m_mayChange(mayChange)
{
    setObjectName(QStringLiteral("controlledCopiesSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spinner = LoadingState::spinner(this);
    m_spinner->setContentsMargins(0, 16, 0, 16);
    layout->addWidget(m_spinner);
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    m_choice = new AppSegmentedBar({}, m_content);
    m_choice->setObjectName(QStringLiteral("controlledCopiesChoice"));
    column->addWidget(m_choice, 0, Qt::AlignLeft);
    m_explanation = new QLabel(m_content);
    m_explanation->setWordWrap(true);
    column->addWidget(m_explanation);
    auto* scope = new QLabel(
        QStringLiteral("Vale só para o receituário de controle especial, nas receitas geradas daqui em diante."),
        m_content);
    scope->setWordWrap(true);
    scope->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(scope);
    // The choice stays hidden behind the spinner until show() runs with m_loading false.
    m_content->hide();
    layout->addWidget(m_content);
    m_writer = std::make_unique<LatestValueWriter<int>>(
        this, 1, [this](int copies) { return save(copies); }, [this](const int& copies) { show(copies); },
        [this](std::exception_ptr error) {
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao salvar as vias da receita"), error));
            // The choice may have been stored though its answer was lost: show what the clinic now holds.
            if (isOutcomeUnknown(error))
                load();
        });
    // Comes last because both of load()'s handlers use m_writer and the widgets built above.
    load();
}

ControlledCopiesSection::~ControlledCopiesSection() = default;

void ControlledCopiesSection::load()
{
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, fetchControlledCopies(&readProvider(unitApiProvider)),
        [this](ControlledCopies read) {
            m_read = std::move(read);
            // Both flags are set before the reset because show() reads them: m_loading swaps the
            // spinner for the content, m_loaded lets the segments be tapped.
            m_loaded = true;
            m_loading = false;
            // A choice made while this read ran is being written; its outcome decides what shows.
            if (!m_writer->isWriting())
                m_writer->reset(m_read.copies);
        },
        [this](std::exception_ptr error) {
            m_loading = false;
            // A failed first read falls back to 1, and m_loaded staying false keeps the choice
            // read-only. When a later read fails, the settings read earlier stay in use.
            if (!m_loaded)
                m_writer->reset(1);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar as vias da receita"), error));
        });
}

void ControlledCopiesSection::show(int copies)
{
    m_spinner->setVisible(m_loading);
    m_content->setVisible(!m_loading);
    // Without the clinic's settings a save would drop the other prescription settings: it stays read-only.
    const bool editable = m_mayChange && m_loaded;
    // Marks the segment whose value equals copies, so 2 marks "2 vias" alone. A read-only segment
    // simply gets no onTap.
    const auto item = [this, copies, editable](const QString& label, int value) {
        AppSegmentedItem segment { label, copies == value };
        if (editable)
            segment.onTap = [this, value] { choose(value); };
        return segment;
    };
    m_choice->setItems({ item(QStringLiteral("1 via"), 1), item(QStringLiteral("2 vias"), 2) });
    m_explanation->setText(copies == 2 ? QStringLiteral("1ª via fica na farmácia, 2ª via com o paciente.")
                                       : QStringLiteral("A farmácia confere pelo QR Code e devolve o papel."));
}

void ControlledCopiesSection::choose(int copies)
{
    // Tested again here because choose() is public. Choosing the number already shown sends
    // nothing.
    if (!m_mayChange || !m_loaded || copies == m_writer->shown())
        return;
    m_writer->choose(copies);
}

QCoro::Task<void> ControlledCopiesSection::save(int copies)
{
    // The section may be destroyed while the request runs, so self is tested before any member is
    // used after the await.
    QPointer<ControlledCopiesSection> self(this);
    const RequestOwnerGuard owner(this);
    QCoro::Task<QJsonObject> write
        = readProvider(unitApiProvider)
              .updateOrganizationSettings(controlledCopiesSection(m_read.prescriptions, copies));
    co_await std::move(write);
    if (!self)
        co_return;
    // Not reached when the await throws. The next save builds on these settings, so they must
    // already hold the number just stored.
    m_read.prescriptions.insert(QStringLiteral("controlled_copies"), copies);
    AppNotice::show(this,
        copies == 2 ? QStringLiteral("As próximas receitas controladas saem em 2 vias.")
                    : QStringLiteral("As próximas receitas controladas saem em 1 via."));
}

} // namespace oravela

#include "moc_controlled_copies_section.cpp"
