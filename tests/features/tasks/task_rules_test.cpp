// The task board's rules without widgets: filters, the columns' sorts, the deadline labels on the clinic's
// calendar, done columns, the bodies the dialogs send and the team summary's order.

#include "core/time/clinic_clock.h"
#include "features/tasks/models/task_bodies.h"
#include "features/tasks/models/task_due_status.h"
#include "features/tasks/models/task_filters.h"
#include "features/tasks/models/task_sorts.h"
#include "features/tasks/models/team_summary_rows.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Keeps the list's own order, so comparing the result with an expected list checks which tasks
// came back and their sequence in one step.
QStringList taskRuleTitles(const JsonList& tasks)
{
    QStringList titles;
    for (const QJsonObject& task : tasks)
        titles.append(task.value(u"title").toString());
    return titles;
}

// A clinic three hours behind UTC, whatever the machine's zone.
struct ClinicAtUtcMinusThree
{
    // The offset counts minutes, so the clinic's day starts at 03:00 UTC. The due-date cases below
    // place their times on either side of that hour.
    ClinicAtUtcMinusThree() { clock.setOffsetMinutes(-180); }
    ClinicClock clock;
};

// A nullopt priority or assignee sets no limit, which is not the same as asking for an empty
// value. The flag leaves the user out: whose tasks are "mine" is given to filterTasks separately.
TaskFilters taskRuleFilters(const QString& search, std::optional<QString> priority = std::nullopt,
    std::optional<QString> assignee = std::nullopt, bool onlyMine = false)
{
    TaskFilters filters;
    filters.search = search;
    filters.priority = std::move(priority);
    filters.assigneeId = std::move(assignee);
    filters.onlyMine = onlyMine;
    return filters;
}

} // namespace

TEST(TaskFilters, SearchPriorityAssigneeAndOnlyMine)
{
    // The assignee comes in several shapes on purpose: a numeric id, only a nested map, nothing at
    // all, and an id as text. The filters have to treat 1 and "1" as the same person, and find "2"
    // in the map as well as in the flat key.
    const JsonList tasks {
        { { "title", "Repor luvas" }, { "priority", "high" }, { "assigned_user_id", 1 } },
        { { "title", "Ligar para pacientes" }, { "description", "Os faltosos da semana" }, { "priority", "medium" },
            { "assigned_user", QJsonObject { { "id", "2" }, { "name", "Bruno" }, { "display_name", "Dr. Bruno" } } } },
        { { "title", "Sem prioridade" } },
        { { "title", "Revisão" }, { "priority", "low" }, { "assigned_user_id", "2" } },
    };
    struct Case
    {
        const char* name;
        TaskFilters filters;
        QStringList shown;
    };
    // The last case shows the filters narrowing each other: "r" occurs in all four titles, and
    // "low" then leaves only "Revisão". "Dr. Bruno" finds nothing although "bruno" does, because
    // the search reads the assignee's name and not the display name.
    const Case cases[] = {
        { "no filter", {}, { "Repor luvas", "Ligar para pacientes", "Sem prioridade", "Revisão" } },
        { "search in the title, case aside", taskRuleFilters("LUVAS"), { "Repor luvas" } },
        { "search in the description", taskRuleFilters("faltosos"), { "Ligar para pacientes" } },
        { "search in the assignee's name", taskRuleFilters("bruno"), { "Ligar para pacientes" } },
        { "not in the display name", taskRuleFilters("Dr. Bruno"), {} },
        { "accents count", taskRuleFilters("revisao"), {} },
        { "medium leaves out tasks without priority", taskRuleFilters({}, "medium"), { "Ligar para pacientes" } },
        { "assignee from the map or the id", taskRuleFilters({}, std::nullopt, "2"),
            { "Ligar para pacientes", "Revisão" } },
        { "only mine", taskRuleFilters({}, std::nullopt, std::nullopt, true), { "Repor luvas" } },
        { "filters together", taskRuleFilters("r", "low"), { "Revisão" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "1" is the current user's id. Only the "only mine" case depends on it, matching the
        // first task's numeric 1.
        EXPECT_EQ(taskRuleTitles(filterTasks(tasks, c.filters, QStringLiteral("1"))), c.shown);
    }
    // The second column has no "tasks" key at all and must count as empty, so the total stays at
    // 4.
    const JsonList columns { { { "tasks", toJsonArray(tasks) } }, { { "name", "Vazia" } } };
    EXPECT_EQ(totalTaskCount(columns), 4);
    EXPECT_EQ(filteredTaskCount(columns, taskRuleFilters({}, std::nullopt, "2"), QStringLiteral("1")), 2);
    // Unfiltered, the tasks shown are the records of each column, whatever else a list holds.
    QJsonArray withStray = toJsonArray(tasks);
    // A bare string among the task objects makes five entries, of which four are records. The
    // unfiltered count must not simply take the array's size.
    withStray.append("t9");
    const JsonList stray { { { "tasks", withStray } } };
    EXPECT_EQ(filteredTaskCount(stray, {}, QStringLiteral("1")), 4);
    EXPECT_TRUE(taskRuleFilters({}, std::nullopt, std::nullopt, true).isActive());
    EXPECT_FALSE(TaskFilters {}.isActive());
}

TEST(TaskSorts, EachOrderOnParsedValues)
{
    ClinicAtUtcMinusThree clinic;
    // "Tarefa 10" is stored before "Tarefa 9" so that two rules show: sorting by title swaps them,
    // while the date sorts, which find no date on either, must leave them as stored. "Zebra" has
    // text that is no date and must be placed like a task without one.
    const JsonList tasks {
        { { "title", "Ábaco" }, { "due_date", "2026-12-20" }, { "created_at", "2026-12-10T10:00:00Z" } },
        { { "title", "abc" }, { "created_at", "2026-12-14T10:00:00Z" } },
        { { "title", "ABD" }, { "due_date", "2026-12-18T13:00:00Z" }, { "created_at", "2026-12-12T09:00:00-03:00" } },
        { { "title", "Zebra" }, { "due_date", "não é data" } },
        { { "title", "Banana" }, { "due_date", "2026-12-18" }, { "created_at", "2026-12-12T13:00:00Z" } },
        { { "title", "Tarefa 10" } },
        { { "title", "Tarefa 9" } },
    };
    struct Case
    {
        TaskColumnSort sort;
        QStringList order;
    };
    // For the creation order, newest first: 09:00 at -03:00 is 12:00 UTC, so "ABD" comes after
    // "Banana" at 13:00 UTC, and the three tasks without a creation time close the list in stored
    // order.
    const Case cases[] = {
        { TaskColumnSort::manual, { "Ábaco", "abc", "ABD", "Zebra", "Banana", "Tarefa 10", "Tarefa 9" } },
        // A day alone counts from its start; undated and unreadable last, in stored order.
        { TaskColumnSort::dueDate, { "Banana", "ABD", "Ábaco", "abc", "Zebra", "Tarefa 10", "Tarefa 9" } },
        // Letter case and accents as Portuguese readers sort; numbers as numbers.
        { TaskColumnSort::title, { "Ábaco", "abc", "ABD", "Banana", "Tarefa 9", "Tarefa 10", "Zebra" } },
        // 12:00 UTC written with its offset is before 13:00 UTC.
        { TaskColumnSort::created, { "abc", "Banana", "ABD", "Ábaco", "Zebra", "Tarefa 10", "Tarefa 9" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(taskColumnSortLabel(c.sort).toStdString());
        EXPECT_EQ(taskRuleTitles(sortTasks(c.sort, tasks, clinic.clock)), c.order);
    }
    QStringList labels;
    for (const TaskColumnSort sort : taskColumnSorts())
        labels.append(taskColumnSortLabel(sort));
    // Pins the sequence taskColumnSorts returns as well as the wording, so reordering the sorts
    // fails here even if no label changes.
    EXPECT_EQ(labels, (QStringList { "Manual (arrastar)", "Prazo", "Nome do cartão", "Mais recentes" }));
}

TEST(TaskDueStatus, CountsDaysOnTheClinicCalendar)
{
    ClinicAtUtcMinusThree clinic;
    // The day is passed in rather than read from the system, so the labels hold on whatever date
    // the test runs.
    const QDate today(2026, 12, 16);
    struct Case
    {
        // A raw JSON value rather than a string, so that null and a number can be tried too; both
        // must give no status.
        QJsonValue due;
        bool done;
        std::optional<TaskDueStatus> status;
    };
    // The limits lie between 3 and 4 days ahead: the 19th is still "Em 3 dias", the 20th turns
    // into a plain day and month, and the year is left out even for January 2027. An offset in the
    // text is honoured: 00:30 at +02:00 on the 16th is 22:30 UTC on the 15th, 19:30 at the clinic,
    // hence one day late.
    const Case cases[] = {
        { "2026-12-13", false, TaskDueStatus { "Atrasada 3 dias", TaskDueUrgency::overdue } },
        { "2026-12-14", false, TaskDueStatus { "Atrasada 2 dias", TaskDueUrgency::overdue } },
        { "2026-12-15", false, TaskDueStatus { "Atrasada 1 dia", TaskDueUrgency::overdue } },
        { "2026-12-16", false, TaskDueStatus { "Hoje", TaskDueUrgency::today } },
        { "2026-12-17", false, TaskDueStatus { "Amanhã", TaskDueUrgency::today } },
        { "2026-12-18", false, TaskDueStatus { "Em 2 dias", TaskDueUrgency::soon } },
        { "2026-12-19", false, TaskDueStatus { "Em 3 dias", TaskDueUrgency::soon } },
        { "2026-12-20", false, TaskDueStatus { "20/12", TaskDueUrgency::later } },
        { "2027-01-02", false, TaskDueStatus { "02/01", TaskDueUrgency::later } },
        // A finished task shows only its date.
        { "2026-12-13", true, TaskDueStatus { "13/12", TaskDueUrgency::later } },
        // 01:30 UTC of the 17th is 22:30 of the 16th at the clinic: today, not tomorrow.
        { "2026-12-17T01:30:00Z", false, TaskDueStatus { "Hoje", TaskDueUrgency::today } },
        { "2026-12-17T03:30:00Z", false, TaskDueStatus { "Amanhã", TaskDueUrgency::today } },
        { "2026-12-16T23:30:00-03:00", false, TaskDueStatus { "Hoje", TaskDueUrgency::today } },
        { "2026-12-16T00:30:00+02:00", false, TaskDueStatus { "Atrasada 1 dia", TaskDueUrgency::overdue } },
        { "amanhã", false, std::nullopt },
        { "2026-13-40", false, std::nullopt },
        { "", false, std::nullopt },
        { QJsonValue(), false, std::nullopt },
        { QJsonValue(20261216), false, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due.toVariant().toString().toStdString());
        EXPECT_EQ(taskDueStatus(c.due, c.done, today, clinic.clock), c.status);
    }
}

TEST(TaskDoneColumns, NamesThatMarkFinishedWork)
{
    // "Feitoria" begins with the letters of "Feito" yet is no done column, while "Feitos e
    // revisados" is one, so a plain prefix test would not do. "CONCLUÍDO" needs case folding that
    // also covers accented letters.
    const std::pair<const char*, bool> cases[] = {
        { "Concluídas", true },
        { "CONCLUÍDO", true },
        { "Finalizadas", true },
        { "Feito", true },
        { "Feitas", true },
        { "Feitos e revisados", true },
        { "Realizadas", true },
        { "Encerrado", true },
        { "Done", true },
        { "Feitoria", false },
        { "A fazer", false },
        { "Em andamento", false },
        { "", false },
    };
    for (const auto& [name, done] : cases) {
        SCOPED_TRACE(name);
        // The literals are UTF-8; read as Latin-1, the "í" would become two characters and the
        // accented names would no longer match.
        EXPECT_EQ(isDoneTaskColumn(QString::fromUtf8(name)), done);
    }
}

TEST(TaskBodies, CreateSendsOnlyWhatIsSet)
{
    TaskCreateInput minimal;
    minimal.columnId = QStringLiteral("k1");
    minimal.title = QStringLiteral("  Repor luvas  ");
    const TaskBody bare = createTaskBody(minimal);
    // An assertion that stops the test, because the next line dereferences the body.
    ASSERT_TRUE(bare.body);
    // Comparing the whole object also proves that unset fields add no key, not even a null one.
    // Priority is the exception: left unset, it goes out as "medium".
    EXPECT_EQ(
        *bare.body, (QJsonObject { { "column_id", "k1" }, { "title", "Repor luvas" }, { "priority", "medium" } }));

    TaskCreateInput full = minimal;
    full.priority = QStringLiteral("high");
    full.descriptionText = QStringLiteral(" Estoque baixo ");
    full.descriptionOps = QJsonArray { QJsonObject { { "insert", "Estoque baixo\n" } } };
    full.assigneeId = QStringLiteral("2");
    full.dueDate = QDate(2026, 12, 18);
    full.patientId = 7;
    const TaskBody sent = createTaskBody(full);
    ASSERT_TRUE(sent.body);
    EXPECT_EQ(sent.body->value(u"description"), "Estoque baixo");
    EXPECT_TRUE(sent.body->value(u"description_delta").isArray());
    // The input holds the id as the text "2", and the body must carry the number 2.
    EXPECT_EQ(sent.body->value(u"assigned_user_id"), 2);
    EXPECT_EQ(sent.body->value(u"due_date"), "2026-12-18");
    EXPECT_EQ(sent.body->value(u"patient_id"), 7);

    TaskCreateInput blank = minimal;
    blank.title = QStringLiteral("   ");
    EXPECT_EQ(createTaskBody(blank).refusal, taskTitleRequired);
    // An id that is not a number is refused, never sent as null (that would create an unassigned task).
    TaskCreateInput oddAssignee = minimal;
    oddAssignee.assigneeId = QStringLiteral("membro-7");
    EXPECT_FALSE(createTaskBody(oddAssignee).body);
    EXPECT_EQ(createTaskBody(oddAssignee).refusal, taskAssigneeRefused);
}

TEST(TaskBodies, EditSendsEveryKeyWithNullsAndACleanChecklist)
{
    TaskEditInput cleared;
    cleared.title = QStringLiteral("Repor luvas");
    // Three items for three rules: text is trimmed, an item with blank text is dropped even when
    // ticked, and a missing "done" becomes false. Two items remain.
    cleared.checklist = { { { "text", "  Contar  " }, { "done", true } }, { { "text", "   " }, { "done", true } },
        { { "text", "Pedir" } } };
    const TaskBody sent = editTaskPayload(cleared);
    ASSERT_TRUE(sent.body);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in the
    // order the body is built.
    EXPECT_EQ(sent.body->keys(),
        (QStringList { "assigned_user_id", "checklist", "description", "description_delta", "due_date", "patient_id",
            "priority", "title" }));
    for (const char* key : { "patient_id", "description", "description_delta", "assigned_user_id", "due_date" }) {
        SCOPED_TRACE(key);
        // An absent key would read as undefined, for which isNull is false, so this tells a field
        // sent as null from one left out. Creating leaves such fields out; editing sends the null.
        EXPECT_TRUE(sent.body->value(QString::fromLatin1(key)).isNull());
    }
    EXPECT_EQ(sent.body->value(u"checklist"),
        (QJsonArray { QJsonObject { { "text", "Contar" }, { "done", true } },
            QJsonObject { { "text", "Pedir" }, { "done", false } } }));
    TaskEditInput blank;
    blank.title = QStringLiteral(" ");
    EXPECT_EQ(editTaskPayload(blank).refusal, taskTitleRequired);

    // The second item has no text and a "done" that is a string. It still counts towards the total
    // of 5 but not as done, leaving A and D as the 2 finished ones.
    const QJsonObject task { { "checklist",
        QJsonArray { QJsonObject { { "text", "A" }, { "done", true } }, QJsonObject { { "done", "sim" } },
            QJsonObject { { "text", "C" } }, QJsonObject { { "text", "D" }, { "done", true } },
            QJsonObject { { "text", "E" } } } } };
    const TaskChecklistCount count = taskChecklistCount(task);
    EXPECT_EQ(count.done, 2);
    EXPECT_EQ(count.total, 5);
    // Reading keeps the item without text and fills in both keys, whereas the edit body above
    // drops blank items.
    EXPECT_EQ(taskChecklistItems(task).at(1), (QJsonObject { { "text", "" }, { "done", false } }));
}

TEST(TaskBodies, ForwardProposesWhoSentItWhileTheyAreOnTheTeam)
{
    const JsonList members { { { "id", 1 }, { "name", "Ana" } }, { { "id", 2 }, { "display_name", "Dr. Bruno" } } };
    const QJsonObject fromBruno { { "assigned_user_id", 1 },
        { "forwarded_by", QJsonObject { { "id", 2 }, { "display_name", "Dr. Bruno" } } } };
    const TaskForwardStart back = taskForwardStart(fromBruno, members);
    // The forwarder's numeric id 2 is found among the members and comes back as text.
    EXPECT_EQ(back.initialUserId, "2");
    EXPECT_EQ(back.forwardedByLabel, "Dr. Bruno");
    QJsonObject ownAssignee = fromBruno;
    // The forwarder already holds the task, so nobody is proposed. The id is text here and a
    // number in "forwarded_by", and the two must still compare equal.
    ownAssignee.insert("assigned_user_id", "2");
    EXPECT_FALSE(taskForwardStart(ownAssignee, members).initialUserId);
    // Id 9 is not among the members, so not even the label is given, although the record carries a
    // name.
    const QJsonObject gone { { "forwarded_by", QJsonObject { { "id", 9 }, { "name", "Saiu" } } } };
    EXPECT_FALSE(taskForwardStart(gone, members).forwardedByLabel);
    EXPECT_FALSE(taskForwardStart(QJsonObject {}, members).initialUserId);
}

TEST(TeamSummaryRows, SortsNumbersAndPutsMissingValuesLastAscending)
{
    const JsonList rows { { { "name", "bruno" }, { "overdue_count", 2 } },
        { { "name", "Ana" }, { "overdue_count", 0 } }, { { "name", "Carla" } },
        { { "name", "Diego" }, { "overdue_count", 10 } } };
    const auto names = [](const JsonList& sorted) {
        QStringList shown;
        for (const QJsonObject& row : sorted)
            shown.append(row.value(u"name").toString());
        return shown;
    };
    // Without a sort column the rows stay as given, even though the direction is set.
    EXPECT_EQ(names(sortTeamSummary(rows, std::nullopt, true)), (QStringList { "bruno", "Ana", "Carla", "Diego" }));
    // Index 2 orders by the overdue count as a number, 0, 2, 10; as text, "10" would come before
    // "2". Carla has no count and goes last, and the descending order below is the exact reverse,
    // which puts her first.
    EXPECT_EQ(names(sortTeamSummary(rows, 2, true)), (QStringList { "Ana", "bruno", "Diego", "Carla" }));
    EXPECT_EQ(names(sortTeamSummary(rows, 2, false)), (QStringList { "Carla", "Diego", "bruno", "Ana" }));
    // By character code the lower-case "bruno" would fall after "Diego"; the expected order
    // ignores case.
    EXPECT_EQ(names(sortTeamSummary(rows, 0, true)), (QStringList { "Ana", "bruno", "Carla", "Diego" }));
    // A missing count reads as 0 here, yet the sort above keeps it apart from Ana's real 0.
    EXPECT_EQ(teamSummaryCount(rows.at(2), u"overdue_count"), 0);
    EXPECT_FALSE(teamSummaryUserId(QJsonObject { { "user_id", "abc" } }));
    EXPECT_EQ(teamSummaryUserId(QJsonObject { { "user_id", "7" } }), 7);
}
