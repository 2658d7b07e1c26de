// The development service's demo patients, as the patient endpoints see them.

#include "core/api/auth/auth_api.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_file/patient_contract_api.h"
#include "core/api/patient_file/patient_exam_api.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Adds a name reader to the demo clinic fixture. The tests below compare patients by full name or
// by id, since those stay the same whatever else a row carries.
class PatientRoutesTest : public DemoClinicTest
{
protected:
    // Keeps the order of the rows. A row without full_name gives an empty string instead of being
    // skipped, so comparing with an exact list also catches extra or nameless rows.
    QStringList namesOf(const JsonList& rows)
    {
        QStringList names;
        for (const QJsonObject& row : rows)
            names.append(row.value("full_name").toString());
        return names;
    }
};

// Leaves the other filters at their defaults, so the text alone narrows the list.
PatientFilters search(const QString& text)
{
    PatientFilters filters;
    filters.q = text;
    return filters;
}

} // namespace

TEST_F(PatientRoutesTest, ListPagesAndCountsTheWholeClinic)
{
    const PatientPage first = waitForTask(api().patients().getPatientsPage(1, 20));
    EXPECT_EQ(first.rows.size(), 20);
    EXPECT_GE(first.total, 30);
    // Integer division rounded up: a total of 30 gives (30 + 19) / 20 = 2 pages, and a total of 40
    // gives 59 / 20 = 2, with no empty page at the end.
    const qint64 pages = (first.total + 19) / 20;
    const PatientPage last = waitForTask(api().patients().getPatientsPage(pages, 20));
    // The pages before the last one are full, so they and the last page must add up to the total.
    // With 30 patients that is 20 * 1 + 10.
    EXPECT_EQ(20 * (pages - 1) + last.rows.size(), first.total);
    EXPECT_EQ(waitForTask(api().patients().getLatestPatients()).size(), 8);

    // Fixed ids 1..30 at least, which the agenda's demo appointments refer to.
    for (const QString& id : { QStringLiteral("1"), QStringLiteral("30") })
        EXPECT_FALSE(waitForTask(api().patients().getPatient(id)).value("full_name").toString().isEmpty());
}

TEST_F(PatientRoutesTest, SearchIgnoresAccentsAndCaseAndFindsDocuments)
{
    EXPECT_EQ(namesOf(waitForTask(api().patients().getPatientsPage(1, 20, search(QStringLiteral("JOSE CARLOS")))).rows),
        QStringList { QStringLiteral("José Carlos Pereira") });
    // Read from the patient instead of written here, so the test holds whatever document the demo
    // data gives patient 5. Its first seven characters are enough for the search to find them.
    const QString cpf = waitForTask(api().patients().getPatient(QStringLiteral("5"))).value("document").toString();
    const PatientPage byCpf = waitForTask(api().patients().getPatientsPage(1, 20, search(cpf.left(7))));
    // Stops the test here on an empty result, since first() on an empty list is not allowed.
    ASSERT_FALSE(byCpf.rows.isEmpty());
    EXPECT_EQ(byCpf.rows.first().value("id").toInt(), 5);
}

TEST_F(PatientRoutesTest, FiltersAndSortingNarrowTheList)
{
    PatientListOptions inactive;
    inactive.isActive = false;
    for (const QJsonObject& row : waitForTask(api().patients().getPatients(std::nullopt, inactive)))
        EXPECT_EQ(row.value("status").toString(), QStringLiteral("Inativo"));

    PatientFilters vip;
    vip.tags = { QStringLiteral("VIP") };
    const PatientPage vips = waitForTask(api().patients().getPatientsPage(1, 50, vip));
    // Without this check an empty result would pass the loop below without testing a single row.
    EXPECT_GT(vips.total, 0);
    for (const QJsonObject& row : vips.rows)
        EXPECT_TRUE(row.value("tags").toArray().contains(QStringLiteral("VIP")));

    // One page of 1000 rows takes in the whole list as long as the clinic has no more patients
    // than that, so the first and last names are the ends of the full order and not of one page.
    const auto byName = [this](const char* order) {
        return namesOf(waitForTask(
            api().patients().getPatientsPage(1, 1000, {}, QStringLiteral("full_name"), QString::fromLatin1(order)))
                           .rows);
    };
    const QStringList ascending = byName("asc");
    const QStringList descending = byName("desc");
    ASSERT_FALSE(ascending.isEmpty());
    // Both orders must agree on their ends. The next check then requires the ascending list to
    // really rise, which a service that ignored the order would not satisfy together with this
    // one.
    EXPECT_EQ(descending.first(), ascending.last());
    EXPECT_LT(ascending.first().compare(ascending.last(), Qt::CaseInsensitive), 0);
}

TEST_F(PatientRoutesTest, PatientsAreCreatedAndUpdatedAsJsonAndAsForms)
{
    // Called without an id, this registers a new patient. The answer holds the patient in a nested
    // object, whose id is turned into a string for the calls that follow.
    const QJsonObject created = waitForTask(
        api().patients().savePatientRegistration(QJsonObject { { "full_name", "Teresa Cristina Alves" } }));
    const QString id = jsonIdAsString(created.value("patient").toObject().value("id")).value_or(QString());
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(namesOf(waitForTask(api().patients().getPatients(QStringLiteral("teresa")))),
        QStringList { QStringLiteral("Teresa Cristina Alves") });

    waitForTask(api().patients().updatePatient(id, QJsonObject { { "status", "Inativo" } }));
    // Only the status was sent, yet the active flag must follow it. The default of true makes a
    // missing is_active fail the test instead of passing as inactive.
    EXPECT_FALSE(waitForTask(api().patients().getPatient(id)).value("is_active").toBool(true));

    const PickedFile document { "PDF", QStringLiteral("rg.pdf") };
    // The id in the last argument turns the same call into an update of the patient created above,
    // this time with a file sent along.
    waitForTask(
        api().patients().savePatientRegistration(QJsonObject { { "full_name", "Teresa C. Alves" } }, {}, document, id));
    EXPECT_EQ(
        waitForTask(api().patients().getPatient(id)).value("full_name").toString(), QStringLiteral("Teresa C. Alves"));

    // A name of blanks counts as no name, so the service refuses it.
    EXPECT_THROW(waitForTask(api().patients().createPatient(QJsonObject { { "full_name", " " } })), RequestFailure);
}

TEST_F(PatientRoutesTest, DeletedPatientsCanBeRestored)
{
    // Uses the total and not the number of rows, which the page size of 5 would cap.
    const qint64 before = waitForTask(api().patients().getPatientsPage(1, 5)).total;
    EXPECT_THROW(
        waitForTask(api().patients().requestPatientDeletion(QStringLiteral("5"), QStringLiteral(" "))), RequestFailure);
    // A reason that is not blank carries the deletion out at once: executed is true, and the total
    // drops by one without a separate approval.
    EXPECT_TRUE(waitForTask(api().patients().requestPatientDeletion(QStringLiteral("5"), QStringLiteral("Duplicado")))
                    .value("executed")
                    .toBool());
    EXPECT_EQ(waitForTask(api().patients().getPatientsPage(1, 5)).total, before - 1);
    // The demo seeds deleted patients of its own; the one deleted here is found by its id.
    const auto deletedName = [this]() -> std::optional<QString> {
        for (const QJsonObject& entry : waitForTask(api().patients().getDeletedPatients())) {
            if (jsonIdAsString(entry.value("id")) == QStringLiteral("5"))
                return entry.value("full_name").toString();
        }
        return std::nullopt;
    };
    // Taken after the deletion, so it includes patient 5; restoring must bring the count to one
    // less.
    const size_t seeded = waitForTask(api().patients().getDeletedPatients()).size();
    EXPECT_EQ(deletedName(), QStringLiteral("Francisca Lima Santos"));

    waitForTask(api().patients().restoreDeletedPatient(QStringLiteral("5")));
    EXPECT_EQ(deletedName(), std::nullopt);
    EXPECT_EQ(waitForTask(api().patients().getDeletedPatients()).size(), seeded - 1);
    EXPECT_EQ(waitForTask(api().patients().getPatient(QStringLiteral("5"))).value("full_name").toString(),
        QStringLiteral("Francisca Lima Santos"));
}

TEST_F(PatientRoutesTest, BirthdaysRecordsAndFilesOfTheDemoClinic)
{
    const JsonList birthdays = waitForTask(api().patients().getPatientBirthdays(12)); // the test clock's month
    // any_of is false for an empty list, so this also fails when the month has no birthdays.
    EXPECT_TRUE(std::any_of(
        birthdays.cbegin(), birthdays.cend(), [](const QJsonObject& row) { return row.value("is_today").toBool(); }));

    EXPECT_GE(waitForTask(api().medicalRecords().getMedicalRecords(QStringLiteral("1"))).size(), 2);
    EXPECT_FALSE(waitForTask(api().patientExams().getPatientAttachments(QStringLiteral("1"))).isEmpty());
    // The new record is read back by the id in the answer, which shows that it was stored and not
    // merely echoed.
    const QJsonObject note = waitForTask(api().medicalRecords().createMedicalRecord(
        QStringLiteral("2"), QJsonObject { { "type", "evolucao" }, { "body", "Retorno sem queixas." } }));
    const QString recordId = jsonIdAsString(note.value("record").toObject().value("id")).value_or(QString());
    EXPECT_EQ(
        waitForTask(api().medicalRecords().getMedicalRecord(QStringLiteral("2"), recordId)).value("body").toString(),
        QStringLiteral("Retorno sem queixas."));
    // A record is reached only under its own patient.
    EXPECT_THROW(waitForTask(api().medicalRecords().getMedicalRecord(QStringLiteral("3"), recordId)), RequestFailure);
}

TEST_F(PatientRoutesTest, BothCloudCertificatesSignAContractOnce)
{
    // The contract id comes first and the patient id second: contract 5403 belongs to patient 1,
    // and 5405 below to patient 5. Swapping the two would still compile, as both are strings.
    const QJsonObject byBirdId
        = waitForTask(api().patientContracts().signPatientContractBirdId(QStringLiteral("5403"), QStringLiteral("1")));
    EXPECT_EQ(byBirdId.value("message").toString(), QStringLiteral("Contrato assinado com BirdID"));
    EXPECT_FALSE(byBirdId.value("signed_pdf_download_url").toString().isEmpty());
    const QJsonObject byVidaas
        = waitForTask(api().patientContracts().signPatientContractVidaas(QStringLiteral("5405"), QStringLiteral("5")));
    EXPECT_EQ(byVidaas.value("message").toString(), QStringLiteral("Contrato assinado com VIDaaS"));
    // A signed contract cannot be signed again, whichever certificate is used.
    EXPECT_ANY_THROW(
        waitForTask(api().patientContracts().signPatientContractVidaas(QStringLiteral("5403"), QStringLiteral("1"))));
}
