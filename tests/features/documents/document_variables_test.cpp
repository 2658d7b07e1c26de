// The value table built from a patient and a professional: how the register's fields become the texts a
// document prints.

#include "features/documents/document_variables.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Builds the table of printable texts with `document_variables::buildTokens` from JSON shaped like
// the register and compares it, key by key, with what a document should print. The patient cases
// go through `patientTokens`, which leaves the other arguments empty, while the professional case
// calls the builder itself. They share this fixed moment because ages are counted up to it: a
// birth on 1990-03-15 gives 36, as the 2026 birthday has already passed by 16 December.
const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));

VariableValues patientTokens(const QJsonObject& patient)
{
    return document_variables::buildTokens(std::nullopt, std::nullopt, patient, now);
}

TEST(DocumentVariablesTest, PatientFieldsBecomeTheDocumentsTexts)
{
    const struct
    {
        const char* name;
        QJsonObject patient;
        // Several keys carry the same fact: `sexo_paciente`, `patient_gender` and
        // `genero_paciente` are all filled from `gender`, so the gender cases are spread over
        // them.
        const char* key;
        const char* value;
    } cases[] = {
        { "male code", { { "gender", "M" } }, "sexo_paciente", "Masculino" },
        { "female word", { { "gender", "feminino" } }, "patient_gender", "Feminino" },
        { "unknown value as stored", { { "gender", " Não binário " } }, "genero_paciente", "Não binário" },
        { "other is not one of the known words", { { "gender", "other" } }, "sexo_paciente", "other" },
        { "no gender", {}, "sexo_paciente", "" },
        { "first and last joined", { { "full_name", "" }, { "first_name", "Ana" }, { "last_name", "Souza" } },
            "nome_paciente", "Ana Souza" },
        { "first word of the full name", { { "full_name", "Ana  Maria Souza" } }, "primeiro_nome", "Ana" },
        { "surname from the other words", { { "full_name", "Ana  Maria Souza" } }, "sobrenome", "Maria Souza" },
        { "one word has no surname", { { "full_name", "Ana" } }, "sobrenome", "" },
        { "birth date written by hand", { { "birth_date", "15/03/1990" } }, "data_nascimento", "15/03/1990" },
        { "ISO birth date", { { "birth_date", "1990-03-15" } }, "data_nascimento", "15/03/1990" },
        { "adult age in digits", { { "birth_date", "1990-03-15" } }, "patient_age", "36" },
        { "document as a CPF", { { "document", "12345678900" } }, "cpf_paciente", "123.456.789-00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys are plain ASCII, so Latin-1 reads them exactly; the value is compared as UTF-8
        // bytes, which accented texts such as "Não binário" need.
        EXPECT_EQ(patientTokens(c.patient).value(QString::fromLatin1(c.key)).toStdString(), c.value);
    }
}

TEST(DocumentVariablesTest, IdentityBlockCarriesTheLongAgeAndTheGenderAsStored)
{
    const QJsonObject patient { { "full_name", "Ana Souza" }, { "document", "12345678900" },
        { "birth_date", "1990-03-15" }, { "gender", "intersexo" } };
    EXPECT_EQ(patientTokens(patient).value(QStringLiteral("identificacao_paciente")).toStdString(),
        "Ana Souza\nCPF 123.456.789-00\n15/03/1990 · 36 anos · intersexo");
}

TEST(DocumentVariablesTest, RqeNumbersComeFromTheSpecialtiesWithoutPrefixOrRepeats)
{
    // The third entry repeats the number of the first, and "rqe456" has a lower-case prefix with
    // no space, so the expected "123 e 456" needs both the repeat and either spelling of the
    // prefix removed.
    const QJsonArray specialties { QJsonObject { { "specialty", "Ortodontia" }, { "registration", "RQE 123" } },
        QJsonObject { { "specialty", "Implantodontia" }, { "registration", "rqe456" } },
        QJsonObject { { "specialty", "Prótese" }, { "registration", "RQE 123" } } };
    // With `rqe` empty, the numbers can come only from the specialties.
    const QJsonObject professional { { "name", "Dra. Lia" }, { "rqe", "" }, { "specialties", specialties } };
    const VariableValues values = document_variables::buildTokens(std::nullopt, professional, std::nullopt, now);
    EXPECT_EQ(values.value(QStringLiteral("rqe_medico")).toStdString(), "123 e 456");
    // Only the summary line is cleaned up; the line of each specialty keeps its registration as
    // stored, including "rqe456" and the repeated number.
    EXPECT_EQ(values.value(QStringLiteral("identificacao_medico")).toStdString(),
        "Dra. Lia\nRQE 123 e 456\nOrtodontia — RQE 123\nImplantodontia — rqe456\nPrótese — RQE 123");
}

} // namespace
