// What an edit form sends back: only the entries that changed, or the whole record read with them laid over.

#include "core/json/json_changes.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

TEST(JsonChanges, OnlyTheEntriesThatDifferFromTheOpenedBodyAreSent)
{
    const QJsonObject opened { { "name", "Ana" }, { "phone", "5511912341234" }, { "tags", QJsonArray { "VIP" } },
        { "notes", QJsonValue::Null } };
    const struct
    {
        const char* name;
        QJsonObject edited;
        QJsonObject sent;
    } cases[] = {
        { "untouched", opened, {} },
        { "one text",
            QJsonObject { { "name", "Ana Lima" }, { "phone", "5511912341234" }, { "tags", QJsonArray { "VIP" } },
                { "notes", QJsonValue::Null } },
            QJsonObject { { "name", "Ana Lima" } } },
        { "a list whole",
            QJsonObject { { "name", "Ana" }, { "phone", "5511912341234" }, { "tags", QJsonArray { "VIP", "Retorno" } },
                { "notes", QJsonValue::Null } },
            QJsonObject { { "tags", QJsonArray { "VIP", "Retorno" } } } },
        { "cleared",
            QJsonObject { { "name", "Ana" }, { "phone", QJsonValue::Null }, { "tags", QJsonArray { "VIP" } },
                { "notes", QJsonValue::Null } },
            QJsonObject { { "phone", QJsonValue::Null } } },
        { "a key the opened body lacked", QJsonObject { { "name", "Ana" }, { "consent", false } },
            QJsonObject { { "consent", false } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(changedEntries(opened, c.edited), c.sent);
    }
}

TEST(JsonChanges, AWholeRecordKeepsWhatTheFormNeitherShowsNorChanged)
{
    const QJsonObject stored { { "id", 7 }, { "name", "Ana" }, { "phone", "5511912341234" }, { "legacy", "x" } };
    // The form shows the phone cut by its mask: untouched, the stored digits go back.
    const QJsonObject opened { { "name", "Ana" }, { "phone", "11912341234" } };
    const QJsonObject edited { { "name", "Ana Lima" }, { "phone", "11912341234" } };
    EXPECT_EQ(storedWithChanges(stored, opened, edited),
        (QJsonObject { { "id", 7 }, { "name", "Ana Lima" }, { "phone", "5511912341234" }, { "legacy", "x" } }));
}

// The form's keys alone: what the user left goes back as stored, or not at all when the record lacked it.
TEST(JsonChanges, TheFormsOwnKeysGoBackAsStoredWhereUntouched)
{
    const QJsonObject stored { { "id", 7 }, { "name", "Ana" }, { "phone", "5511912341234" } };
    const QJsonObject opened { { "name", "Ana" }, { "phone", "11912341234" }, { "notes", "" } };
    const QJsonObject edited { { "name", "Ana Lima" }, { "phone", "11912341234" }, { "notes", "" } };
    EXPECT_EQ(untouchedKeysAsStored(edited, opened, stored),
        (QJsonObject { { "name", "Ana Lima" }, { "phone", "5511912341234" } }));
}
