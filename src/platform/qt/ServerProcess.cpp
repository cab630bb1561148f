/*
 * Runs an embedding server as a child process and exchanges framed messages with it over its
 * standard input and output. A request blocks until its answer arrives or the time limit passes,
 * while Pump sorts incoming frames into answers and pendingEvents. Events never reach the handlers
 * from inside a request: ScheduleDelivery hands them to DeliverEvents through the event loop. End
 * records why a conversation broke off and stops the process; that cause is then either thrown by
 * Fail to the caller of a request or reported once through OnEnded.
 */
#include "platform/qt/ServerProcess.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "platform/qt/PathText.h"

namespace {
using Clock = std::chrono::steady_clock;
}

ServerProcess::ServerProcess(const QString& program, EmbeddingEvents& events, std::chrono::milliseconds limit)
    : events(events), limit(limit)
{
    process.setReadChannel(QProcess::StandardOutput);
    // The server's error output goes to this program's own, so it cannot mix with the frames on
    // standard output.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&process, &QProcess::readyReadStandardOutput, this, &ServerProcess::OnReadyRead);
    connect(&process, &QProcess::finished, this, &ServerProcess::OnFinished);
    process.start(program, {EmbeddingSwitch});
    if (!process.waitForStarted(int(limit.count())))
        throw EmbeddingFailure(EmbeddingCause::NotStarted, PathFromQString(program) + ": " + process.errorString().toStdString());
    // Request refuses to send while open is false, so this has to come before the greeting.
    open = true;
    const EmbedMessage hello = Request(EmbedMessageKind::Hello, EmbedMessageKind::Hello);
    if (hello.version != EmbedMessage::ProtocolVersion) {
        End(EmbeddingCause::Garbage, "the server speaks version " + std::to_string(hello.version));
        Fail();
    }
}

ServerProcess::~ServerProcess()
{
    // The waits below make the process emit its signals; without the disconnect they would run
    // this object's slots during destruction.
    disconnect(&process, nullptr, this, nullptr);
    if (open) {
        try {
            Close();
        } catch (const EmbeddingFailure&) {
            // Close has ended the server; nobody is left to tell.
        }
    }
    // A server that said it closed is given the time limit to end.
    if (process.state() != QProcess::NotRunning) {
        process.closeWriteChannel();
        if (!process.waitForFinished(int(limit.count()))) {
            process.kill();
            process.waitForFinished(int(limit.count()));
        }
    }
}

void ServerProcess::Create(const std::string& className)
{
    EmbedMessage m;
    m.kind = EmbedMessageKind::Create;
    m.text = className;
    Request(m, EmbedMessageKind::Ok);
}

void ServerProcess::Edit(const std::string& className, const std::vector<uint8_t>& nativeData)
{
    EmbedMessage m;
    m.kind = EmbedMessageKind::Edit;
    m.text = className;
    m.data = nativeData;
    Request(m, EmbedMessageKind::Ok);
}

void ServerProcess::SetBounds(const Rect& bounds)
{
    EmbedMessage m;
    m.kind = EmbedMessageKind::SetBounds;
    m.bounds = bounds;
    Request(m, EmbedMessageKind::Ok);
}

std::vector<uint8_t> ServerProcess::GetNativeData()
{
    return Request(EmbedMessageKind::GetNative, EmbedMessageKind::Native).data;
}

Picture ServerProcess::GetPicture()
{
    return Request(EmbedMessageKind::GetPicture, EmbedMessageKind::PictureData).picture;
}

// The text travels as bytes in the message's data field, not in its text field.
std::string ServerProcess::GetText()
{
    const std::vector<uint8_t> text = Request(EmbedMessageKind::GetText, EmbedMessageKind::Text).data;
    return std::string(text.begin(), text.end());
}

Rect ServerProcess::GetBounds() { return Request(EmbedMessageKind::GetBounds, EmbedMessageKind::Bounds).bounds; }

void ServerProcess::Show() { Request(EmbedMessageKind::Show, EmbedMessageKind::Ok); }

void ServerProcess::Close()
{
    Request(EmbedMessageKind::Close, EmbedMessageKind::Ok);
    // Cleared before the wait, so that OnFinished takes the exit for an expected one and does not
    // report a failure.
    open = false;
    DropPendingEvents();
    process.closeWriteChannel();
    if (!process.waitForFinished(int(limit.count()))) {
        process.kill();
        process.waitForFinished(int(limit.count()));
    }
}

EmbedMessage ServerProcess::Request(EmbedMessageKind kind, EmbedMessageKind answer)
{
    EmbedMessage m;
    m.kind = kind;
    return Request(m, answer);
}

// Sends one frame and waits for one answer, throwing if the conversation is over, breaks off,
// times out or yields another kind. A refusal leaves the conversation open for further requests;
// an answer of the wrong kind ends it.
EmbedMessage ServerProcess::Request(EmbedMessage request, EmbedMessageKind answer)
{
    if (!open)
        throw EmbeddingFailure(EmbeddingCause::Ended, ending ? ending->Detail() : "the server has ended");
    // One deadline covers all the waits of this request, so a server that trickles out bytes
    // cannot extend it.
    const auto deadline = Clock::now() + limit;
    const auto left = [&] {
        // Rounded up: a wait cut short by the rounding would end the request before its limit.
        return int(std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    };
    // A request too large to send fails before anything is written or awaited.
    const std::vector<uint8_t> frame = EncodeFrame(request);
    // While this is set OnReadyRead and OnFinished return at once, leaving the reading to the loop
    // below. It is set after EncodeFrame, so a failure there does not leave it on.
    waiting = true;
    process.write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size()));
    while (open && answers.empty()) {
        // A server that has exited may have left its answer in the output buffer, so that is read
        // before the exit counts as a failure.
        if (process.state() != QProcess::Running) {
            Pump();
            if (answers.empty() && open)
                End(EmbeddingCause::Ended, ExitDetail());
            break;
        }
        if (left() == 0) {
            End(EmbeddingCause::Busy, "no answer within " + std::to_string(limit.count()) + " ms");
            break;
        }
        if (process.bytesToWrite() > 0)
            process.waitForBytesWritten(left());
        else
            process.waitForReadyRead(left());
        Pump();
    }
    waiting = false;
    // Events that came in during the wait are only scheduled here, so the caller gets its answer
    // before any handler runs.
    if (!pendingEvents.empty())
        ScheduleDelivery();
    // End clears the answers, so an empty queue means that the conversation broke off.
    if (answers.empty())
        Fail();
    EmbedMessage reply = std::move(answers.front());
    answers.pop_front();
    if (reply.kind == EmbedMessageKind::Refused)
        throw EmbeddingFailure(EmbeddingCause::Refused, reply.text);
    if (reply.kind != answer) {
        End(EmbeddingCause::Garbage, "answer " + std::to_string(int(reply.kind)) + " to request " +
                                         std::to_string(int(request.kind)));
        Fail();
    }
    return reply;
}

// Reads what has arrived and files each complete frame; a partial one stays in the reader for the
// next call. A Failure from the reader or the checks is caught and ends the conversation, so
// callers look at open and ending instead of catching it.
void ServerProcess::Pump()
{
    if (!open)
        return;
    const QByteArray bytes = process.readAllStandardOutput();
    reader.Append(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    // Every frame read is taken, also after Closed: an answer that follows it ends the wait.
    try {
        // The amount pending before Next, less the amount after it, is the size of the frame just
        // taken, which is what pendingBytes adds up.
        for (size_t before = reader.Pending(); std::optional<EmbedMessage> message = reader.Next();
             before = reader.Pending()) {
            // Hello is exempt because it is both the request and the answer of the greeting.
            if (IsRequest(message->kind) && message->kind != EmbedMessageKind::Hello)
                ThrowArchive(ArchiveCause::Generic, "embedding message: a request from the server");
            if (IsEvent(message->kind)) {
                // Changed says nothing a Changed before it has not said.
                if (message->kind == EmbedMessageKind::Changed && !pendingEvents.empty() &&
                    pendingEvents.back().kind == EmbedMessageKind::Changed)
                    continue;
                pendingEvents.push_back(std::move(*message));
                pendingBytes += before - reader.Pending();
                // Bounds the queue when the server sends events faster than the event loop
                // delivers them.
                if (pendingEvents.size() > MaxPendingEvents || pendingBytes > MaxPendingBytes) {
                    DropPendingEvents();
                    End(EmbeddingCause::Garbage, "the server sent more than " + std::to_string(MaxPendingEvents) +
                                                     " events, or " + std::to_string(MaxPendingBytes >> 20) +
                                                     " MB of them, before they could be taken");
                    return;
                }
            } else if (waiting && answers.empty()) {
                answers.push_back(std::move(*message));
            } else {
                ThrowArchive(ArchiveCause::Generic, "embedding message: an answer nobody asked for");
            }
        }
    } catch (const Failure& failure) {
        DropPendingEvents();
        End(EmbeddingCause::Garbage, failure.Detail());
    }
}

void ServerProcess::DropPendingEvents()
{
    pendingEvents.clear();
    pendingBytes = 0;
}

// open is cleared before the kill, because waitForFinished emits the finished signal and
// OnFinished must then do nothing.
void ServerProcess::End(EmbeddingCause cause, const std::string& detail)
{
    open = false;
    answers.clear();
    ending.emplace(cause, detail);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(int(limit.count()));
    }
}

void ServerProcess::Fail()
{
    // The cause is copied and cleared before the throw, so that DeliverEvents does not report the
    // same ending a second time.
    const EmbeddingFailure failure = ending.value_or(EmbeddingFailure(EmbeddingCause::Ended, "the server has ended"));
    ending.reset();
    throw failure;
}

std::string ServerProcess::ExitDetail() const
{
    if (process.exitStatus() == QProcess::CrashExit)
        return "the server stopped: " + process.errorString().toStdString();
    return "the server ended with exit code " + std::to_string(process.exitCode());
}

void ServerProcess::OnReadyRead()
{
    if (waiting)
        return;
    Pump();
    ScheduleDelivery();
}

void ServerProcess::OnFinished()
{
    if (waiting || !open)
        return;
    Pump();
    // A Closed event still in the queue makes this an orderly end, which DeliverEvents reports
    // through OnClosed rather than OnEnded.
    const bool closed = std::any_of(pendingEvents.begin(), pendingEvents.end(),
                                    [](const EmbedMessage& event) { return event.kind == EmbedMessageKind::Closed; });
    if (open && !closed)
        End(EmbeddingCause::Ended, ExitDetail());
    ScheduleDelivery();
}

void ServerProcess::ScheduleDelivery()
{
    // An ending without events also needs a delivery, for OnEnded; the flag keeps it to one timer
    // at a time.
    if (deliveryScheduled || (pendingEvents.empty() && !ending))
        return;
    deliveryScheduled = true;
    // The timer runs from the event loop, outside any request or process signal, and lapses if
    // this object is destroyed first.
    QTimer::singleShot(0, this, &ServerProcess::DeliverEvents);
}

// Each handler may make requests or drop this conversation, so nothing of it is touched after a
// handler that ended it.
void ServerProcess::DeliverEvents()
{
    // Cleared before the handlers run, so that a request made by one of them can schedule the next
    // delivery.
    deliveryScheduled = false;
    QPointer<ServerProcess> alive(this);
    while (alive && !waiting && !pendingEvents.empty()) {
        // The event leaves the queue before its handler runs, since the handler may change the
        // queue or destroy this object.
        const EmbedMessage event = std::move(pendingEvents.front());
        pendingEvents.pop_front();
        if (pendingEvents.empty())
            pendingBytes = 0;
        switch (event.kind) {
        case EmbedMessageKind::Changed: events.OnChanged(); break;
        case EmbedMessageKind::Saved: events.OnSaved(event.data, event.picture, event.bounds); break;
        case EmbedMessageKind::Closed:
            open = false;
            DropPendingEvents();
            process.closeWriteChannel();
            events.OnClosed();
            return;
        default: break;
        }
    }
    // Comes after the loop, so the handlers see the events that preceded the ending before they
    // hear of it.
    if (alive && !waiting && ending && !open) {
        const EmbeddingFailure failure = *ending;
        ending.reset();
        events.OnEnded(failure);
    }
}
