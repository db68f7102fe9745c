// The mail built-ins over the Maildir provider, with a fake sendmail whose input an independent
// MIME parser reads.
#include "platform/kernel/profile.h"
#include "platform/user/window.h"
#include "support/app_fixture.h"
#include "support/sandbox.h"

#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Each test hands these to app.start, so its scripts share them without declaring them. They
// outlive a single app.run, which lets a test start a call that waits in a dialog, work the
// dialog, and read `code` afterwards.
constexpr std::string_view mail_globals =
    "mailsession session\nmailmessage note\nmailrecipient person\nmailReturnCode code\nstring who";

// Writes the arguments one a line, and the message as it came.
constexpr std::string_view fake_sendmail = R"(#!/bin/sh
for word in "$@"; do printf '%s\n' "$word"; done > "$(dirname "$0")/arguments"
cat > "$(dirname "$0")/message.eml"
)";

// Prints what Python's email package makes of a message and of its attachment.
constexpr std::string_view read_with_python = R"(
import sys
from email import policy
from email.parser import BytesParser
with open(sys.argv[1], 'rb') as f:
    m = BytesParser(policy=policy.default).parse(f)
print('subject=' + repr(str(m['Subject'])))
print('to=' + repr(str(m['To'])))
print('cc=' + str(len(m.get_all('Cc') or [])))
print('bcc=' + str(len(m.get_all('Bcc') or [])))
print('headers=' + ','.join(k for k in m.keys() if k not in ('Date', 'Message-ID')))
print('body=' + repr(m.get_body(('plain',)).get_content()))
attachments = list(m.iter_attachments())
print('files=' + str(len(attachments)))
with open(sys.argv[2], 'rb') as f:
    wanted = f.read()
print('file=' + attachments[0].get_filename() + ' same=' + str(attachments[0].get_content() == wanted))
)";

// The fake sendmail writes beside itself, so the directory of `sendmail` is also where a test
// finds `arguments` and `message.eml`. The Maildir lies apart from it.
struct MailFolders {
    std::string maildir = scratch_path("Maildir");
    std::string sendmail = scratch_path("outbox/sendmail");
};

// Points the mail profile at the Maildir provider and the fake sendmail. The tests call it before
// they make the AppFixture and log on. The paths it returns let a test plant a message, replace
// the script or change a setting.
MailFolders use_maildir_provider()
{
    MailFolders folders;
    write_file(folders.sendmail, fake_sendmail);
    // The provider starts the script as a program, so it needs the execute bit.
    chmod(folders.sendmail.c_str(), 0755);
    WriteProfileString("Mail", "Provider", "kvmaildir");
    WriteProfileString("Mail", "Maildir", folders.maildir);
    // The setting is a command line and not just a path: "-i" reaches the script as its first
    // argument, ahead of what the provider adds.
    WriteProfileString("Mail", "Sendmail", folders.sendmail + " -i");
    // This address comes back as the originator, Recipient[1], when a message sent from here is
    // read.
    WriteProfileString("Mail", "From", "me@example.com");
    return folders;
}

TEST(Mail, WithoutAProviderNothingLogsOn)
{
    WriteProfileString("Mail", "Provider", "kvnosuchmail");
    AppFixture app;
    app.start("session = create mailsession", {}, mail_globals);
    // eval gives a return code as its number. Success is 0 throughout these tests, so both calls
    // fail here, and the second does so with a code too instead of stopping the script.
    EXPECT_EQ(app.eval("session.mailLogon()"), "1");
    EXPECT_EQ(app.eval("session.mailGetMessages()"), "1");
    EXPECT_EQ(app.eval("session.mailHandle()"), "0");
}

// One message carries line breaks in its subject and in an address, a character outside ASCII,
// three kinds of recipient and binary data. The test checks both what sendmail was told and what
// the message says, since a blind copy may show only in the first.
TEST(Mail, SendsAnAttachmentThatAnotherParserReads)
{
    const MailFolders folders = use_maildir_provider();
    const std::string attachment = scratch_path("report.bin");
    // The length is given because the data start with a zero byte, at which a plain C string would
    // end: 3 bytes, "binary", CR LF, "data" and LF make 16. The literal is split after \xFF as the
    // "b" of "binary" would otherwise count as another hex digit.
    write_file(attachment,
        std::string("\x00\x01\xFF"
                    "binary\r\ndata\n",
            16)
            + std::string(300, 'z'));
    AppFixture app;
    app.start("session = create mailsession", {}, mail_globals);
    ASSERT_EQ(app.eval("session.mailLogon('', 'secret')"), "0");
    EXPECT_NE(app.eval("session.mailHandle()"), "0");
    // "~r~n" and "~n" are PowerScript escapes, so the subject and Bob's address hold real line
    // breaks. Ann gets no RecipientType and must come out under To. The single byte \xE9 is an e
    // with an acute accent in Windows-1252, and the parser has to find it again as UTF-8.
    app.run("note.Subject = 'Figures~r~nBcc: eve@example.com'\n"
            "note.NoteText = 'Dear Ann,~r~nthe caf\xE9 figures.~r~n'\n"
            "note.Recipient[1].Name = 'Ann Smith'\n"
            "note.Recipient[1].Address = 'SMTP:ann@example.com'\n"
            "note.Recipient[2].Name = 'Bob'\n"
            "note.Recipient[2].Address = 'bob@example.com~nBcc: eve@example.com'\n"
            "note.Recipient[2].RecipientType = mailCopy!\n"
            "note.Recipient[3].Name = 'Carol'\n"
            "note.Recipient[3].Address = 'carol@example.com'\n"
            "note.Recipient[3].RecipientType = mailBlindCopy!\n"
            "note.Attachment[1].PathName = '"
        + attachment + "'\nnote.Attachment[1].FileName = 'report.bin'");
    EXPECT_EQ(app.eval("session.mailSend(note)"), "0");

    const std::string outbox = scratch_path("outbox");
    // "--" ends the options, so no address after it can be taken for one. Bob's line break is
    // dropped, which leaves one odd word and not a further recipient, and the "SMTP:" before Ann's
    // address is gone. Carol is named here although no header mentions her.
    EXPECT_EQ(read_file(outbox + "/arguments"),
        "-i\n--\nann@example.com\nbob@example.comBcc: eve@example.com\ncarol@example.com\n");
    write_file(outbox + "/read.py", read_with_python);
    const CommandResult parsed =
        run_command("python3 '" + outbox + "/read.py' '" + outbox + "/message.eml' '" + attachment + "'");
    // The test needs python3. If it can't run, or the script raises an error, the comparison below
    // means nothing, so the test stops here and shows the output.
    ASSERT_EQ(parsed.status, 0) << parsed.output;
    EXPECT_EQ(parsed.output,
        "subject='FiguresBcc: eve@example.com'\n"
        "to='Ann Smith <ann@example.com>'\n"
        "cc=1\n"
        "bcc=0\n"
        "headers=From,To,Cc,Subject,MIME-Version,Content-Type\n"
        "body='Dear Ann,\\nthe caf\xC3\xA9 figures.\\n'\n"
        "files=1\n"
        "file=report.bin same=True\n")
        << read_file(outbox + "/message.eml");

    // A missing attachment sends nothing.
    app.run("note.Attachment[1].PathName = '" + scratch_path("gone.bin") + "'");
    // Only the path has changed since the send that gave 0, so the 10 is due to the attachment.
    EXPECT_EQ(app.eval("session.mailSend(note)"), "10");
    EXPECT_EQ(app.eval("session.mailLogoff()"), "0");
    EXPECT_EQ(app.eval("session.mailHandle()"), "0");
}

// Calls that lack something open a dialog, and app.run comes back while the call still waits
// there. Each step therefore runs the call, types into the dialog and only then reads `code`,
// which the script sets once the call returns.
TEST(Mail, DialogsAskForAddresses)
{
    use_maildir_provider();
    AppFixture app;
    app.start("session = create mailsession", {}, mail_globals);
    ASSERT_EQ(app.eval("session.mailLogon()"), "0");
    app.run("note.Subject = 'Hi'\nnote.NoteText = 'See you'\ncode = session.mailSend(note)");
    app.ui.screenshot("mail_send_dialog");
    // The newline presses Enter, which sends. A semicolon parts the addresses here and a comma
    // does so for mailAddress below, so the dialogs take either.
    app.ui.type("zed@example.com; amy@example.com\n");
    EXPECT_EQ(app.eval("code"), "0");
    EXPECT_EQ(read_file(scratch_path("outbox/arguments")), "-i\n--\nzed@example.com\namy@example.com\n");

    app.run("code = session.mailSend(note)");
    app.ui.press(VK_ESCAPE);
    // Escape gives 2, a code apart from the 1 of a failure, so a script can tell that the user
    // cancelled.
    EXPECT_EQ(app.eval("code"), "2");

    app.run("who = 'Zed'\ncode = session.mailResolveRecipient(who)");
    app.ui.screenshot("mail_resolve_dialog");
    app.ui.type("zed@example.com\n");
    EXPECT_EQ(app.eval("code"), "0");
    // A string has no place for the address, so a resolved name stays as it was. The mailRecipient
    // in the next step does receive the address, without the "smtp:" that was typed.
    EXPECT_EQ(app.eval("who"), "Zed");
    app.run("person.Name = 'Zed'\ncode = session.mailResolveRecipient(person)");
    app.ui.type("smtp:zed@example.com\n");
    EXPECT_EQ(app.eval("person.Name + ' ' + person.Address"), "Zed zed@example.com");
    EXPECT_EQ(app.eval("session.mailRecipientDetails(person)"), "0");
    // The details come in a message box that the fixture records, so eval can return without any
    // key being pressed. A count of one also shows that no earlier step put up a box.
    ASSERT_EQ(app.ui.boxes().size(), 1u);
    EXPECT_EQ(app.ui.boxes()[0].text, "Name: Zed\nAddress: zed@example.com");

    app.run("code = session.mailAddress(note)");
    app.ui.type("bob@example.com, eve@example.com\n");
    EXPECT_EQ(app.eval("code"), "0");
    // The addresses go into the message itself, one Recipient for each, in the order typed.
    EXPECT_EQ(app.eval("UpperBound(note.Recipient)"), "2");
    EXPECT_EQ(app.eval("note.Recipient[2].Address"), "eve@example.com");

    // The dialog starts with the message's recipients, the first without a name, and its blind copies.
    app.run("mailmessage other\nother.Subject = 'Hi'\n"
            "other.Recipient[1].Address = 'smtp:ann@example.com'\n"
            "other.Recipient[2].Name = 'Eve, at home'\nother.Recipient[2].Address = 'eve@example.com'\n"
            "other.Recipient[2].RecipientType = mailBlindCopy!\ncode = session.mailSend(other)");
    // `other` has recipients but no NoteText, and the call still asks. The message in the
    // attachment test, which had a text as well, went out without a dialog.
    const HWND dialog = app.ui.find("Send Note");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(app.ui.find("ann@example.com", dialog));
    // The name is quoted because it holds a comma, which parts recipients in these fields. Without
    // the quotes "Eve, at home" would read as two entries.
    EXPECT_TRUE(app.ui.find("\"Eve, at home\" <eve@example.com>", dialog));
    app.ui.press(VK_RETURN);
    EXPECT_EQ(app.eval("code"), "0");
    // Enter sends the fields as they were filled in, so this also shows that they are parsed back
    // properly: the quoted name yields one address, and the blind copy is among the arguments.
    EXPECT_EQ(read_file(scratch_path("outbox/arguments")), "-i\n--\nann@example.com\neve@example.com\n");
}

// Delivers what it is given into the Maildir that is its argument, as a local mail server would.
constexpr std::string_view delivering_sendmail = R"(#!/bin/sh
folder="$1"
shift
cat > "$folder/tmp/delivered.$$" && mv "$folder/tmp/delivered.$$" "$folder/new/1767000000.delivered.$$"
)";

// Takes a message the whole way round: written in the dialog, piped to a script that drops it into
// the Maildir, then listed and read by the same provider. What is typed as UTF-8 must come back to
// the script in Windows-1252.
TEST(Mail, SendingWithoutAMessageWritesOneInTheProvidersDialog)
{
    const MailFolders folders = use_maildir_provider();
    // No chmod follows, so the new script counts on the execute bit that use_maildir_provider set
    // on this path.
    write_file(folders.sendmail, delivering_sendmail);
    // The Maildir has to come first, as the script takes its first argument for the folder and
    // ignores the "--" and the addresses that the provider puts behind it.
    WriteProfileString("Mail", "Sendmail", folders.sendmail + " " + folders.maildir);
    const std::string report = scratch_path("sums.csv");
    write_file(report, "a,b\n1,2\n");
    AppFixture app;
    app.start("session = create mailsession", {}, mail_globals);
    ASSERT_EQ(app.eval("session.mailLogon()"), "0");

    app.run("code = session.mailSend()");
    const HWND dialog = app.ui.find("Send Note");
    ASSERT_TRUE(dialog);
    // There is no attachment yet that could be removed.
    EXPECT_FALSE(IsWindowEnabled(app.ui.find("Remove", dialog)));
    // Each tab moves on one field: To, Cc, Bcc, Subject, text. The two tabs after Bob's address
    // leave Bcc empty.
    app.ui.type("Ann <ann@example.com>\tbob@example.com\t\tCaf\xC3\xA9 figures\tThe sums are attached.");
    app.ui.click(app.ui.find("Attach...", dialog));
    app.ui.type(report + "\n");
    app.ui.screenshot("mail_compose_dialog", dialog);
    app.ui.click(app.ui.find("Send", dialog));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(app.eval("code"), "0");

    // The provider reads back what it sent.
    ASSERT_EQ(app.eval("session.mailGetMessages()"), "0");
    ASSERT_EQ(app.eval("UpperBound(session.MessageID)"), "1");
    ASSERT_EQ(app.eval("session.mailReadMessage(session.MessageID[1], note, mailWholeMessage!, true)"), "0");
    // The sender is stored as Recipient[1], so the first To address is the second entry and the Cc
    // address the third. Enumerated values are compared within the script, which makes the result
    // "true".
    const std::string expected[][2] = {
        {"note.Subject", "Caf\xE9 figures"},
        {"note.NoteText", "The sums are attached."},
        {"note.Recipient[1].Address", "me@example.com"},
        {"note.Recipient[2].Name + ' ' + note.Recipient[2].Address", "Ann ann@example.com"},
        {"note.Recipient[2].RecipientType = mailTo!", "true"},
        {"note.Recipient[3].Address", "bob@example.com"},
        {"note.Recipient[3].RecipientType = mailCopy!", "true"},
        {"UpperBound(note.Attachment)", "1"},
        {"note.Attachment[1].FileName", "sums.csv"},
    };
    for (const auto& [expression, value] : expected)
        EXPECT_EQ(app.eval(expression), value) << expression;
    EXPECT_EQ(read_file(app.eval("note.Attachment[1].PathName")), "a,b\n1,2\n");

    // Cancelled, and sent to nobody.
    app.run("code = session.mailSend()");
    app.ui.press(VK_ESCAPE);
    EXPECT_EQ(app.eval("code"), "2");
    app.run("code = session.mailSend()");
    // Three tabs pass over To, Cc and Bcc to the subject, where Enter sends. With no recipient the
    // call ends with 13 and does not ask again.
    app.ui.type("\t\t\tNo one to send to\n");
    EXPECT_EQ(app.eval("code"), "13");
    EXPECT_EQ(app.eval("session.mailGetMessages()"), "0");
    // Still the one message from before: neither the cancelled nor the refused one reached the
    // Maildir.
    EXPECT_EQ(app.eval("UpperBound(session.MessageID)"), "1");
}

// Holds what a reader must undo: an encoded word in the subject, and a quoted-printable line whose
// final "=" joins it to the next, so that the euro sign and the 5 become adjacent. One
// attachment's name has a path in front, and without it the two names are the same.
constexpr std::string_view received_message = "From: \"Ann Smith\" <ann@example.com>\n"
                                              "To: me@example.com, Bob <bob@example.com>\n"
                                              "Subject: =?utf-8?q?Caf=C3=A9?= news\n"
                                              "Date: Tue, 29 Dec 2026 09:30:00 +0100\n"
                                              "MIME-Version: 1.0\n"
                                              "Content-Type: multipart/mixed; boundary=\"b1\"\n"
                                              "\n"
                                              "--b1\n"
                                              "Content-Type: text/plain; charset=utf-8\n"
                                              "Content-Transfer-Encoding: quoted-printable\n"
                                              "\n"
                                              "Hello =E2=82=AC=\n"
                                              "5\n"
                                              "--b1\n"
                                              "Content-Type: text/csv; name=\"../../sums.csv\"\n"
                                              "Content-Transfer-Encoding: base64\n"
                                              "\n"
                                              "YSxiCjEsMgo=\n"
                                              "--b1\n"
                                              "Content-Type: text/csv; name=\"sums.csv\"\n"
                                              "Content-Transfer-Encoding: base64\n"
                                              "\n"
                                              "YyxkCjMsNAo=\n"
                                              "--b1--\n";

TEST(Mail, FindsReadsSavesAndDeletesInAMaildir)
{
    const MailFolders folders = use_maildir_provider();
    // In a Maildir, "new" holds what has not been seen yet. The file's name is what MessageID
    // gives below.
    write_file(folders.maildir + "/new/1767000000.M1P1.host", received_message);
    AppFixture app;
    app.start("session = create mailsession", {}, mail_globals);
    ASSERT_EQ(app.eval("session.mailLogon()"), "0");
    // With true only unread messages are listed, which is why the same call finds nothing once
    // this one has been read.
    EXPECT_EQ(app.eval("session.mailGetMessages(true)"), "0");
    EXPECT_EQ(app.eval("session.MessageID[1]"), "1767000000.M1P1.host");
    EXPECT_EQ(app.eval("session.mailReadMessage(session.MessageID[1], note, mailWholeMessage!, true)"), "0");
    // From and the two To addresses make three recipients, the originator first. The euro sign is
    // \x80 in Windows-1252, and the literal is split after it because "5" is a hex digit. FileName
    // keeps only the last part of "../../sums.csv".
    const std::string expected[][2] = {
        {"note.Subject", "Caf\xE9 news"},
        {"note.NoteText",
            "Hello \x80"
            "5"},
        {"note.DateReceived", "2026/12/29 09:30"},
        {"note.Unread", "true"},
        {"UpperBound(note.Recipient)", "3"},
        {"note.Recipient[1].Name + '|' + note.Recipient[1].Address", "Ann Smith|ann@example.com"},
        {"note.Recipient[1].RecipientType = mailOriginator!", "true"},
        {"note.Recipient[3].Name", "Bob"},
        {"note.Recipient[3].RecipientType = mailTo!", "true"},
        {"UpperBound(note.Attachment)", "2"},
        {"note.Attachment[1].FileName", "sums.csv"},
        {"note.Attachment[2].FileName", "sums.csv"},
    };
    for (const auto& [expression, value] : expected)
        EXPECT_EQ(app.eval(expression), value) << expression;
    // Two attachments of one name are two files.
    EXPECT_EQ(read_file(app.eval("note.Attachment[1].PathName")), "a,b\n1,2\n");
    EXPECT_EQ(read_file(app.eval("note.Attachment[2].PathName")), "c,d\n3,4\n");
    // Reading marked it as read.
    EXPECT_EQ(app.eval("session.mailGetMessages(true)"), "17");
    // Finding nothing gives 17 and also empties MessageID, so no identifier from the earlier call
    // is left to be taken for a result.
    EXPECT_EQ(app.eval("UpperBound(session.MessageID)"), "0");

    // Saved back, the sender goes with it as an originator, which is no header's recipient.
    EXPECT_EQ(app.eval("session.mailSaveMessage('', note)"), "0");
    EXPECT_EQ(app.eval("session.mailGetMessages()"), "0");
    // Without true the read message is listed too: the original and the saved copy make 2.
    EXPECT_EQ(app.eval("UpperBound(session.MessageID)"), "2");
    app.run("code = session.mailDeleteMessage('1767000000.M1P1.host')");
    EXPECT_EQ(app.eval("code"), "0");
    // The message is already gone, so deleting it again fails with 1.
    EXPECT_EQ(app.eval("session.mailDeleteMessage('1767000000.M1P1.host')"), "1");
    // MessageID has to be filled again, as its first entry might still be the message just
    // deleted.
    EXPECT_EQ(app.eval("session.mailGetMessages()"), "0");
    EXPECT_EQ(app.eval("session.mailReadMessage(session.MessageID[1], note, mailEnvelopeOnly!, false)"), "0");
    // An envelope has no text, and reading it clears the NoteText that `note` held from the full
    // read. A recipient without a name of its own gets its address as the name.
    EXPECT_EQ(
        app.eval("note.Subject + '|' + note.NoteText + '|' + note.Recipient[2].Name"), "Caf\xE9 news||me@example.com");
    // The sender of a saved message is the one it names.
    EXPECT_EQ(app.eval("note.Recipient[1].Name"), "Ann Smith");
    EXPECT_EQ(app.eval("session.mailDeleteMessage(session.MessageID[1])"), "0");
    EXPECT_EQ(app.eval("session.mailGetMessages()"), "17");
    // "cur" is where a Maildir keeps messages that have been seen. Deleting removes the files and
    // does not merely flag them.
    EXPECT_TRUE(std::filesystem::is_empty(folders.maildir + "/cur"));
}

} // namespace
} // namespace kv::test
