/*
 * Checks the option lists behind selection fields, from the building of options to the model that
 * shows them. Records of members and patients become options with a value, a label and sometimes a
 * subtitle; options are then sorted, looked up by value or narrowed by a query. Searching rests on
 * foldSearchText, which removes case and accents. A missing value is a case of its own throughout,
 * distinct from 0 and from an empty string. Only the model test depends on the order of its calls,
 * as each one changes the state the next checks.
 */
#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"
#include "core/utils/app_select_option_model.h"
#include "core/utils/count_text.h"
#include "core/utils/member_options.h"
#include "core/utils/search_fold.h"
#include "core/utils/select_option_filter.h"
#include "features/patients/utils/patient_options.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Builds a list from value and label pairs; an entry whose value is written {} holds an invalid
// QVariant and so stands for an option without a value.
QList<AppSelectOption> options(std::initializer_list<std::pair<QVariant, QString>> entries)
{
    return labeledValueOptions(QList<std::pair<QVariant, QString>>(entries));
}

// Reduces options to their labels, so that an order can be compared in one expectation.
QStringList labelsOf(const QList<AppSelectOption>& list)
{
    QStringList labels;
    for (const AppSelectOption& option : list)
        labels.append(option.label);
    return labels;
}

} // namespace

// Letters outside the folded set lose only their case: Å becomes å, not a. Combining marks must
// give the same result as precomposed letters, so y followed by U+0308 ends as ÿ while e followed
// by U+0301 ends as e. The lower case of U+0130 is an i with a combining dot, and that dot has to
// go as well.
TEST(SearchFoldTest, FoldsCaseAndPortugueseAccentsOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        { "ÁçãÑ", "acan" },
        { "JOSÉ CONCEIÇÃO", "jose conceicao" },
        { "àâäéèêëíìîïóòôõöúùûü", "aaaeeeeiiiiooooouuuu" },
        { "ÿ Å ø", "ÿ å ø" },
        { "São-Paulo, 2º", "sao-paulo, 2º" },
        { "", "" },
        // Accents typed as combining marks after the letter.
        { "JOSE\u0301 CONCEIC\u0327A\u0303O", "jose conceicao" },
        { "jose\u0301", "jose" },
        { "y\u0308 A\u030A", "ÿ å" },
        // Stacked accents and marks that compose with nothing go, whatever their order.
        { "e\u0301\u0302", "e" },
        { "a\u0303\u0303", "a" },
        { "u\u0301\u0301", "u" },
        { "\u0301inicio", "inicio" },
        { "\u0130stanbul", "istanbul" },
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        const QString folded = foldSearchText(QString::fromUtf8(input));
        EXPECT_EQ(folded, QString::fromUtf8(expected));
        // Folding twice must change nothing, so text that is already folded can be compared with
        // freshly folded text.
        EXPECT_EQ(foldSearchText(folded), folded);
    }
}

// The filter returns positions in the list, not options, in list order. The query may match
// anywhere in a label or subtitle: "jo" finds José and Joana. A query of spaces counts as no query
// and keeps everything, while one without a match gives an empty list.
TEST(SearchFoldTest, FilterFindsLabelsAndSubtitlesIgnoringAccentsAndCase)
{
    QList<AppSelectOption> list = options({ { 1, "José da Silva" }, { 2, "Joana Araújo" }, { 3, "Ana Conceição" } });
    list[1].subtitle = QStringLiteral("joana@clinica.com.br");
    list[2].subtitle = QStringLiteral("123.456.789-01");
    const SelectOptionFilter filter(list);
    struct Case
    {
        const char* query;
        QList<int> expected;
    };
    const Case cases[] = {
        { "jose", { 0 } },
        { "JOSÉ", { 0 } },
        { "JOSE\u0301", { 0 } },
        { "araujo", { 1 } },
        { "CONCEICAO", { 2 } },
        { "jo", { 0, 1 } },
        { "@clinica", { 1 } },
        { "456.789", { 2 } },
        { "   ", { 0, 1, 2 } },
        { "", { 0, 1, 2 } },
        { "xyz", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(filter.matching(QString::fromUtf8(c.query)), c.expected);
    }
    // "@clinica" occurs only in a subtitle, so a filter limited to labels must not find it.
    const SelectOptionFilter labelsOnly(list, SelectOptionFilter::Fields::LabelOnly);
    EXPECT_EQ(labelsOnly.matching(QStringLiteral("@clinica")), QList<int> {});
}

// Only the valueless option at the head keeps its place; the later one is sorted by its label
// among the rest. Comparing folded labels puts "Óscar" between "nair" and "pedro", where plain
// character codes would put it after "pedro".
TEST(SelectOptionTest, SortingKeepsValuelessOptionsFirstAndOrdersFoldedLabels)
{
    const QList<AppSelectOption> list = options(
        { { {}, "Todos" }, { 1, "pedro" }, { 2, "Óscar" }, { 3, "nair" }, { 4, "Ana" }, { {}, "later valueless" } });
    EXPECT_EQ(labelsOf(sortAppSelectOptionsByLabel(list)),
        (QStringList { "Todos", "Ana", "later valueless", "nair", "Óscar", "pedro" }));
}

// Two absent values are equal, but absence is not 0. Integers of different widths match by number,
// so a qint64 from stored data finds an option built with an int. A lookup without a match returns
// -1, which has to be checked before it is used as an index.
TEST(SelectOptionTest, OptionValuesCompareAcrossIntegerTypesAndAbsence)
{
    EXPECT_TRUE(sameOptionValue(QVariant(), QVariant()));
    EXPECT_FALSE(sameOptionValue(QVariant(), QVariant(0)));
    EXPECT_TRUE(sameOptionValue(QVariant(qint64(5)), QVariant(5)));
    EXPECT_FALSE(sameOptionValue(QVariant(QStringLiteral("5")), QVariant(6)));
    const QList<AppSelectOption> list = options({ { {}, "Todas" }, { 7, "Sete" } });
    EXPECT_EQ(indexOfOptionValue(list, QVariant()), 0);
    EXPECT_EQ(indexOfOptionValue(list, qint64(7)), 1);
    EXPECT_EQ(indexOfOptionValue(list, 8), -1);
}

// A stored value shows as its option's label, or as "—" when no option has it: never the raw code.
TEST(SelectOptionTest, AStoredValueShowsItsLabelOrADash)
{
    const QList<AppSelectOption> genders
        = labeledValueOptions({ { QStringLiteral("female"), QStringLiteral("Feminino") },
            { QStringLiteral("male"), QStringLiteral("Masculino") } });
    EXPECT_EQ(optionLabelOf(genders, QStringLiteral("female")), QStringLiteral("Feminino"));
    EXPECT_EQ(optionLabelOf(genders, QStringLiteral("nonbinary_x")), QStringLiteral("—"));
    EXPECT_EQ(optionLabelOf(genders, QVariant()), QStringLiteral("—"));
    // A third argument replaces the dash as the text for a value that no option has.
    EXPECT_EQ(
        optionLabelOf(genders, QStringLiteral("x"), QStringLiteral("Não informado")), QStringLiteral("Não informado"));
    // When the list has a valueless option, an absent value is found like any other and shows that
    // option's label instead of the dash.
    const QList<AppSelectOption> withNone = options({ { {}, "Não informado" }, { 7, "Sete" } });
    EXPECT_EQ(optionLabelOf(withNone, QVariant()), QStringLiteral("Não informado"));
    EXPECT_EQ(optionLabelOf(withNone, qint64(7)), QStringLiteral("Sete"));
}

// A count the program could not read is said as unknown, never as 0.
TEST(SelectOptionTest, CountsReadOnlyFromWholeNumbersAndShowUnknownAsADash)
{
    // Numeric text counts as a number, and a real 0 stays 0. Fractions, negative numbers, words,
    // null and 1e30, which is beyond 64 bits, are unreadable; so is a key that the object does not
    // have, which the "missing" row covers.
    const QJsonObject answer { { "sent", 12 }, { "zero", 0 }, { "text", "1234" }, { "fraction", 2.5 },
        { "negative", -3 }, { "word", "doze" }, { "blank", "" }, { "none", QJsonValue::Null }, { "huge", 1e30 } };
    const struct
    {
        const char* key;
        std::optional<qint64> count;
        const char* shown;
    } cases[]
        = { { "sent", 12, "12" }, { "zero", 0, "0" }, { "text", 1234, "1.234" }, { "fraction", std::nullopt, "—" },
              { "negative", std::nullopt, "—" }, { "word", std::nullopt, "—" }, { "blank", std::nullopt, "—" },
              { "none", std::nullopt, "—" }, { "missing", std::nullopt, "—" }, { "huge", std::nullopt, "—" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(readCount(answer, QString::fromLatin1(c.key)), c.count);
        EXPECT_EQ(countText(readCount(answer, QString::fromLatin1(c.key))), QString::fromUtf8(c.shown));
    }
}

// The display name is trimmed and skipped when blank. After that, the presence of a name decides,
// not its content: an empty name gives an empty label even when there is an e-mail. "Membro" is
// left for a record with none of the three.
TEST(SelectOptionTest, MemberLabelsAndOptions)
{
    struct Case
    {
        const char* name;
        QJsonObject member;
        QString label;
    };
    const Case cases[] = {
        { "display name wins", { { "display_name", " Dra. Ana " }, { "name", "Ana Souza" } }, "Dra. Ana" },
        { "empty name wins over e-mail", { { "display_name", "  " }, { "name", "" }, { "email", "a@b.c" } }, "" },
        { "only e-mail", { { "email", "a@b.c" } }, "a@b.c" },
        { "nothing", {}, "Membro" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(memberLabel(c.member), c.label);
    }
    // No member at all gives an empty text, unlike an empty member record, which is called
    // "Membro".
    EXPECT_EQ(memberLabelOf(std::nullopt), "");

    const QJsonObject member { { "id", 12 }, { "name", "Ana" }, { "email", "ana@x.com" }, { "user_id", 99 },
        { "avatar_url", "https://img/a.png" } };
    // The same member yields different values by builder: the id as the text "12", the id as the
    // integer 12, or the user id 99. Text and integer ids should not be mixed within one list and
    // its selected value.
    EXPECT_EQ(memberOption(member).value, QVariant(QStringLiteral("12")));
    EXPECT_EQ(memberOptionInt(member).value.toLongLong(), 12);
    EXPECT_EQ(memberOption(member).subtitle, "ana@x.com");
    EXPECT_TRUE(memberOption(member).showAvatar);
    EXPECT_EQ(memberOptionUserId(member).value.toInt(), 99);
    EXPECT_TRUE(memberOptionUserId(member).subtitle.isEmpty());
    // For a record without an id this builder gives an empty string, which still counts as a
    // value, while memberOption leaves the value absent.
    EXPECT_EQ(memberOptionRequired(QJsonObject {}).value, QVariant(QString()));
    EXPECT_FALSE(memberOption(QJsonObject {}).hasValue());
    // Here the value comes from the name, so an empty name means no value, although the label
    // still falls back to "Membro".
    EXPECT_FALSE(memberOptionByName(QJsonObject { { "name", "" } }).hasValue());
    EXPECT_EQ(memberOptionByName(QJsonObject { { "name", "" } }).label, "Membro");
    EXPECT_EQ(memberOptionByName(QJsonObject { { "name", "Ana" }, { "display_name", "Dra. Ana" } }).label, "Dra. Ana");

    // The list starts with a valueless entry for choosing nobody, so the members begin at index 1.
    // The integer variant has such an entry even for an empty list, under another label.
    const QList<AppSelectOption> list = memberSelectOptions({ member });
    EXPECT_EQ(labelsOf(list), (QStringList { "Ninguém", "Ana" }));
    EXPECT_FALSE(list.first().hasValue());
    EXPECT_EQ(memberSelectOptionsInt({}).first().label, "Nenhum");
}

// A leading title is kept with the one word after it, with or without a point and in any case
// shown: "Dr. João Silva Santos" becomes "Dr. João". A name without a title is kept whole, with
// runs of spaces reduced to one.
TEST(SelectOptionTest, ProfessionalNamesAndOwnerBoard)
{
    EXPECT_EQ(shortProfessionalName("  Dr.   João   Silva  Santos "), "Dr. João");
    EXPECT_EQ(shortProfessionalName("Dra Ana"), "Dra Ana");
    EXPECT_EQ(shortProfessionalName("Maria  da Silva"), "Maria da Silva");
    EXPECT_EQ(shortProfessionalName("ENFª Carla Souza"), "ENFª Carla");

    const JsonList members { QJsonObject { { "name", "Ana" }, { "display_name", "Dra. Ana" }, { "role", "owner" },
                                 { "avatar_url", "u1" } },
        QJsonObject { { "name", "Bia" }, { "role", "member" } } };
    // The lookup trims the name and matches it against "name", then shows the display name if
    // there is one. A name that no member has is returned as given, so a former entry still reads
    // as something.
    EXPECT_EQ(professionalDisplayName(members, " Ana "), "Dra. Ana");
    EXPECT_EQ(professionalDisplayName(members, "Bia"), "Bia");
    EXPECT_EQ(professionalDisplayName(members, "Carlos"), "Carlos");
    EXPECT_EQ(professionalDisplayName(members, "  "), "");
    EXPECT_EQ(avatarUrlForMemberName(members, "Ana"), "u1");
    EXPECT_EQ(avatarUrlForMemberName(members, "Bia"), std::nullopt);
    EXPECT_EQ(unassignedTaskLabel(members), "Quadro do dono (Dra. Ana)");
    // The owner is named only when exactly one member has that role; with two owners or none the
    // text stays general.
    EXPECT_EQ(unassignedTaskLabel({ members.first(), members.first() }), "Quadro do dono da clínica");
    EXPECT_EQ(unassignedTaskLabel({}), "Quadro do dono da clínica");
}

// The code is taken from the document, then the CPF, then the legacy id, and a document that is
// present but empty ends the search before the CPF. A legacy id in UUID form is not shown as a
// code, which lets the subtitle fall back to the birth date. "1990-05" has no day, so it gives no
// subtitle.
TEST(SelectOptionTest, PatientCodesAndSubtitles)
{
    struct Case
    {
        const char* name;
        QJsonObject patient;
        std::optional<QString> code;
        std::optional<QString> subtitle;
    };
    const Case cases[] = {
        { "document formatted", { { "document", "12345678901" } }, "123.456.789-01", "123.456.789-01" },
        { "cpf when document absent", { { "cpf", "12345678901" } }, "123.456.789-01", "123.456.789-01" },
        { "an empty document does not fall back", { { "document", "" }, { "cpf", "12345678901" } }, std::nullopt,
            std::nullopt },
        { "legacy id", { { "legacy_patient_id", " P-42 " } }, "P-42", "P-42" },
        { "legacy UUID is no code",
            { { "legacy_patient_id", "A1B2C3D4-0000-4000-8000-00000000ABCD" },
                { "birth_date", "1990-05-12T00:00:00Z" } },
            std::nullopt, "12/05/1990" },
        { "short birth date", { { "birth_date", "1990-05" } }, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(patientCode(c.patient, false), c.code);
        EXPECT_EQ(patientSubtitle(c.patient, false), c.subtitle);
    }
    // The second argument hides the code. The mask has a fixed shape, so even the one-digit
    // document "1" shows the full pattern and its length is not revealed.
    EXPECT_EQ(patientCode(QJsonObject { { "document", "1" } }, true), QStringLiteral("•••.•••.•••-••"));
    const AppSelectOption option = patientOption(QJsonObject { { "id", "p1" }, { "photo_url", "x" } });
    EXPECT_EQ(option.label, "Paciente");
    EXPECT_EQ(option.value, QVariant(QStringLiteral("p1")));
    EXPECT_TRUE(option.showAvatar);
}

// Two or more words give the first letters of the first and last, so "Ana Maria Souza" is AS. A
// single word gives up to two of its own letters, and an empty name a question mark.
TEST(SelectOptionTest, AvatarInitials)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Ana Maria Souza", "AS" },
        { "ana", "AN" },
        { "a", "A" },
        { "", "?" },
        { "  joão  silva ", "JS" },
    };
    for (const auto& [name, initials] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(avatarInitials(QString::fromUtf8(name)), QString::fromUtf8(initials));
    }
}

TEST(SelectOptionModelTest, FiltersRowsAsTheQueryChanges)
{
    AppSelectOptionModel model;
    // Attached before the first change, so that every reset, insertion or removal below is checked
    // against the rules for item models; Fatal stops the run at the first breach.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setOptions(options({ { {}, "Todos" }, { 1, "Clínica Centro" }, { 2, "Clinica Norte" }, { 3, "Sul" } }));
    model.setSelectedValue(2);
    EXPECT_EQ(model.rowCount(), 4);
    model.setQuery(QStringLiteral("CLÍNICA"));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0).data().toString(), "Clínica Centro");
    EXPECT_FALSE(model.index(0).data(AppSelectOptionModel::SelectedRole).toBool());
    EXPECT_TRUE(model.index(1).data(AppSelectOptionModel::SelectedRole).toBool());
    // optionAt takes a visible row, so row 1 is the second match and not the second option of the
    // full list.
    EXPECT_EQ(model.optionAt(1).value.toInt(), 2);
    model.setQuery(QStringLiteral("zzz"));
    EXPECT_EQ(model.rowCount(), 0);
    model.setQuery({});
    EXPECT_EQ(model.rowCount(), 4);

    // New options under a search in progress are searched themselves, not the list they replaced.
    model.setQuery(QStringLiteral("norte"));
    ASSERT_EQ(model.rowCount(), 1);
    // The query "norte" stays in force across setOptions. Two of the three new options match it,
    // and visible row 1 is the option with value 6.
    model.setOptions(options({ { 4, "Leste" }, { 5, "Norte Novo" }, { 6, "Clínica Norte" } }));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0).data().toString(), "Norte Novo");
    EXPECT_EQ(model.optionAt(1).value.toInt(), 6);
    model.setQuery(QStringLiteral("  "));
    EXPECT_EQ(model.rowCount(), 3) << "a blank search keeps every option";
}
