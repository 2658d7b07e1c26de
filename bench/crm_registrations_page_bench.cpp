// The CRM's open registrations page with 5,000 registrations in one answer, from building the page to the first
// painted frame of its list holding every one (its load answered by a loopback service), against opening the
// patients page in the same run.

#include "features/crm/screens/crm_patient_leads_screen.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int crmRegistrationsBenchRows = 5000;

QJsonArray crmRegistrationsBenchPatients()
{
    QJsonArray patients;
    for (int i = 0; i < crmRegistrationsBenchRows; ++i) {
        patients.append(QJsonObject { { "id", QString::number(100000 + i) },
            { "full_name", QStringLiteral("Cadastro %1 do formulário").arg(i) }, { "phone", "(11) 98137-1211" },
            { "email", QStringLiteral("cadastro%1@exemplo.com.br").arg(i) }, { "status", "Lead" },
            { "created_at", "2026-12-01T12:00:00Z" } });
    }
    return patients;
}

QWidget* crmRegistrationsBenchPage(QWidget* window) { return new CrmPatientLeadsScreen(window); }

QWidget* crmRegistrationsBenchReadyList(QWidget* page)
{
    QListView* view = static_cast<CrmPatientLeadsScreen*>(page)->list();
    return view->model()->rowCount() < crmRegistrationsBenchRows || !view->isVisible() ? nullptr : view->viewport();
}

qint64 crmRegistrationsBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), crmRegistrationsBenchPage, crmRegistrationsBenchReadyList);
}

void BM_CrmRegistrationsPageFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    const QJsonObject answer { { "patients", crmRegistrationsBenchPatients() }, { "total", crmRegistrationsBenchRows },
        { "page", 1 }, { "per_page", crmRegistrationsBenchRows } };
    // Written once: the service's own encoding is not the page's work. The patients page of the baseline reads
    // the same path: only the registrations' query gets them.
    const tests::FakeAnswer registrations = tests::FakeAnswer::json(answer);
    const tests::FakeAnswer none
        = tests::FakeAnswer::json(QJsonObject { { "patients", QJsonArray() }, { "total", 0 } });
    setup.service().on("GET", "/v1/patients", [registrations, none](const tests::RecordedRequest& request) {
        return request.queryValue(QStringLiteral("status")) == u"Lead" ? registrations : none;
    });
    benchGrabPage(QStringLiteral("crm_registrations"), crmRegistrationsBenchPage, crmRegistrationsBenchReadyList);
    setup.compareWithPatientsPage(state, "crm_registrations", crmRegistrationsBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_CrmRegistrationsPageFiveThousandRowsFirstFrameVersusPatientsPage)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
