// The print preview's template rules: what it offers, what it settles on and where it remembers.

#include "features/documents/models/print_template_choice.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;
namespace choice = oravela::print_template_choice;

namespace {

// Builds a template the way the service sends it. Both flags are false and the type is "document"
// unless a test says otherwise, so a row below names just what its rule depends on.
QJsonObject printTemplateRecord(
    const char* id, const char* name, bool isDefault = false, bool favourite = false, const char* type = "document")
{
    QJsonObject record { { "id", id }, { "is_default", isDefault }, { "is_favorite", favourite },
        { "template_type", type } };
    // A null name leaves the key out altogether instead of storing an empty string, which is how
    // the tests get a template without a name.
    if (name)
        record.insert("name", name);
    return record;
}

QStringList optionLabels(const QList<AppSelectOption>& options)
{
    QStringList labels;
    for (const AppSelectOption& option : options)
        labels.append(option.label);
    return labels;
}

} // namespace

TEST(PrintTemplateChoice, KeepsWristbandTemplatesApartInTheServiceOrder)
{
    // The two types alternate, so the expected ids 1, 3 and 2, 4 check the order kept within each
    // group as well as the filtering.
    const JsonList all { printTemplateRecord("1", "A"), printTemplateRecord("2", "Pulseira", false, false, "wristband"),
        printTemplateRecord("3", "B"), printTemplateRecord("4", "Etiqueta", false, false, "wristband") };
    const JsonList normal = choice::keptTemplates(all, false);
    const JsonList labels = choice::keptTemplates(all, true);
    ASSERT_EQ(normal.size(), 2);
    EXPECT_EQ(normal.at(0).value(u"id"), "1");
    EXPECT_EQ(normal.at(1).value(u"id"), "3");
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels.at(0).value(u"id"), "2");
    EXPECT_EQ(labels.at(1).value(u"id"), "4");
}

TEST(PrintTemplateChoice, SettlesOnTheTemplateTheRulesName)
{
    // Only "3" has the default flag. "2" and "4" are favourites, and "4" has no name, so a rule
    // that looked at favourites or names first would settle on another id.
    const JsonList several { printTemplateRecord("1", "Zeta"), printTemplateRecord("2", "Alfa", false, true),
        printTemplateRecord("3", "Beta", true), printTemplateRecord("4", nullptr, false, true) };
    // A selected id of "9" is in none of the lists. With a single template it gives way to "7"
    // even without memory; with several, memory decides between the default "3" and no selection.
    const struct
    {
        const char* name;
        JsonList templates;
        std::optional<QString> selected;
        bool remembers;
        std::optional<QString> expected;
    } cases[] = {
        { "nothing to choose", {}, QStringLiteral("9"), true, std::nullopt },
        { "the only one", { printTemplateRecord("7", "Só") }, QStringLiteral("9"), false, QStringLiteral("7") },
        { "a known id stays", several, QStringLiteral("1"), true, QStringLiteral("1") },
        { "an unknown id goes, the default comes", several, QStringLiteral("9"), true, QStringLiteral("3") },
        { "an unknown id goes, nothing comes without memory", several, QStringLiteral("9"), false, std::nullopt },
        { "no memory leaves the service's default", several, std::nullopt, false, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choice::adjustedSelection(c.templates, c.selected, c.remembers), c.expected);
    }
}

TEST(PrintTemplateChoice, ClinicDefaultComesByFlagsThenName)
{
    const struct
    {
        const char* name;
        JsonList templates;
        std::optional<QString> expected;
    } cases[] = {
        { "default flag first", { printTemplateRecord("1", "A", false, true), printTemplateRecord("2", "Z", true) },
            QStringLiteral("2") },
        { "favourite before the rest", { printTemplateRecord("1", "A"), printTemplateRecord("2", "Z", false, true) },
            QStringLiteral("2") },
        { "then by name, a missing one counting as empty",
            { printTemplateRecord("1", "b"), printTemplateRecord("2", "B"), printTemplateRecord("3", nullptr) },
            QStringLiteral("3") },
        { "upper case before lower case", { printTemplateRecord("1", "b"), printTemplateRecord("2", "B") },
            QStringLiteral("2") },
        { "none", {}, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choice::clinicDefaultId(c.templates), c.expected);
    }
}

TEST(PrintTemplateChoice, OffersTheClinicDefaultOnlyWhenTheChoiceIsNotRemembered)
{
    // The first template shows the suffix for the default flag, the second the dash that stands in
    // for a missing name.
    const JsonList two { printTemplateRecord("1", "Receituário", true), printTemplateRecord("2", nullptr) };
    const struct
    {
        const char* name;
        JsonList templates;
        bool remembers;
        QStringList labels;
    } cases[] = {
        { "none", {}, true, { "Padrão da clínica" } },
        { "one", { printTemplateRecord("1", "Timbrado") }, false, { "Timbrado" } },
        { "several, remembered", two, true, { "Receituário (padrão)", "—" } },
        { "several, not remembered", two, false, { "Padrão da clínica", "Receituário (padrão)", "—" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<AppSelectOption> options = choice::options(c.templates, c.remembers);
        EXPECT_EQ(optionLabels(options), c.labels);
        // The equality checks both directions: the clinic default entry has a null value, and a
        // first entry that is a real template must not. With no templates that entry is still
        // offered, so the list is not empty here.
        EXPECT_EQ(options.first().value.isNull(), c.labels.first() == u"Padrão da clínica");
    }
}

TEST(PrintTemplateChoice, RemembersPerKindOfDocumentForEveryLogin)
{
    // The kind is appended to a fixed prefix as it stands, and nothing about the user enters the
    // key.
    EXPECT_EQ(choice::memoryKey(QStringLiteral("document:12")), QStringLiteral("print_template_memory_v1:document:12"));
}
