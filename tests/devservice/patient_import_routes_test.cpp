// The development service's patient import, fed the sample sheets it ships.

#include "core/api/patient/patient_api.h"
#include "core/api/request_failure.h"

#include "api_areas.h"
#include "data_folder.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Reads a sample sheet from the samples folder beside the service's data folder, giving empty
// bytes when it can't be opened, which the caller must check. The tests upload such bytes through
// the client's patient API and compare the answer's imported, skipped and errors fields with the
// number of patients found before and after.
QByteArray importSample(const QString& name)
{
    QFile file(QDir(dev::DataFolder::defaultPath()).filePath(QStringLiteral("../samples/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PatientImportRoutesTest : public DemoClinicTest
{
protected:
    QJsonObject import(const QByteArray& bytes, const QString& name)
    {
        return waitForTask(api().patients().importPatientsCsv(PickedFile { bytes, name }));
    }

    // Uses the total the service reports, not the rows returned, so the page size of 20 doesn't
    // cap the count.
    qint64 matches(const QString& search)
    {
        PatientFilters filters;
        filters.q = search;
        return waitForTask(api().patients().getPatientsPage(1, 20, filters)).total;
    }
};

} // namespace

TEST_F(PatientImportRoutesTest, BothSamplesBringInTheNewRowsSkipAKnownCpfAndNameTheRejectedLines)
{
    // Compared as a whole array, so the order of the rejected lines and their exact messages count
    // too.
    const QJsonArray rejected { QJsonObject { { "row", 9 }, { "message", "Nome em branco." } },
        QJsonObject { { "row", 10 }, { "message", "CPF inválido." } } };
    // Both rounds run against the same clinic, so the patients the CSV adds are already there when
    // the workbook is imported.
    for (const char* sample : { "pacientes_exemplo.csv", "pacientes_exemplo.xlsx" }) {
        SCOPED_TRACE(sample);
        const QByteArray bytes = importSample(QString::fromLatin1(sample));
        ASSERT_FALSE(bytes.isEmpty());
        const qint64 before = matches({});
        // The upper-case name checks that the format is recognised whatever the case of its
        // extension.
        const QJsonObject answer = import(bytes, QString::fromLatin1(sample).toUpper());
        EXPECT_EQ(answer.value("errors").toArray(), rejected);
        const qint64 imported = answer.value("imported").toInteger();
        // The second sample repeats the first one's CPFs: they are skipped then.
        EXPECT_EQ(imported + answer.value("skipped").toInteger(), 7);
        EXPECT_EQ(matches({}), before + imported);
        // Still one after the second round: the repeated row did not create a second patient.
        EXPECT_EQ(matches(QStringLiteral("Helena Castro Ramos")), 1);
    }
}

TEST_F(PatientImportRoutesTest, ASheetWithoutANameColumnImportsNothingAndOtherFormatsAreRefused)
{
    // The missing column is answered as a normal reply with zero counts and no rejected lines, not
    // as a failed request.
    const QJsonObject answer = import("cpf;telefone\n410.946.685-75;(11) 98811-2301\n", QStringLiteral("a.csv"));
    EXPECT_EQ(answer.value("imported").toInteger(), 0);
    EXPECT_EQ(answer.value("skipped").toInteger(), 0);
    EXPECT_TRUE(answer.value("errors").toArray().isEmpty());

    // The first name has an extension that isn't accepted; the second has an accepted one, but its
    // bytes are not a workbook. Both end in status 422.
    for (const char* name : { "planilha.ods", "planilha.xlsx" }) {
        try {
            import("not a workbook", QString::fromLatin1(name));
            // Reached only when the import did not throw, so an accepted file fails the test.
            ADD_FAILURE() << name;
        } catch (const RequestFailure& failure) {
            EXPECT_EQ(failure.status(), 422) << name;
        }
    }
}
