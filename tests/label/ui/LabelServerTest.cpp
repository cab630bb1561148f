/*
 * Checks glyphora as an embedding server, from its command-line switch and its registration to a
 * real child process asked through a conversation. The process tests type a label into a view
 * here, hand its stored bytes to the server with Edit and compare the text, picture, bounds and
 * native data that come back. For turned labels the picture is drawn into an image and the slope
 * of its ink measured, so a turn made by the server and one made by the client are held to the
 * same angle. Create or Edit has to come before the questions, and Close ends the conversation.
 */
#include "label/ui/LabelServer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "label/doc/GlyphDoc.h"
#include "label/doc/GlyphWindow.h"
#include "label/ui/BatchSurface.h"
#include "platform/EmbeddingRegistration.h"
#include "platform/RegistrationStore.h"
#include "platform/qt/ProcessLauncher.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtFonts.h"
#include "support/WidgetApplication.h"
#include "support/ScriptedLabelHost.h"
#include "support/ScratchDirectory.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The first argument alone decides. Blanks before it are skipped, either - or / may lead, exactly
// one of them, and upper and lower case differ.
TEST(LabelServerStartTest, EmbeddingSwitch)
{
    const std::vector<std::pair<std::vector<std::string>, bool>> cases{
        {{"-Embedding"}, true},
        {{"/Embedding"}, true},
        {{" -Embedding", "more"}, true},
        {{"-Embeddingfoo"}, true},  // what follows the nine characters is ignored
        {{"-embedding"}, false},
        {{"Embedding"}, false},
        {{"--Embedding"}, false},
        {{"-Embed"}, false},
        {{"label.gly", "-Embedding"}, false},
        {{}, false},
    };
    // front() must not be called on an empty list, hence the separate name for the case without
    // arguments.
    for (const auto& [args, embedded] : cases)
        EXPECT_EQ(label::HasEmbeddingSwitch(args), embedded) << (args.empty() ? "(none)" : args.front());
}

TEST(LabelServerStartTest, RegistrationWritesTheClassAndSaysSo)
{
    ScratchDirectory scratch;
    RegistrationStore store(fs::path(scratch.Path()) / "PLOTANZA.REG");
    ScriptedLabelHost host;
    EXPECT_TRUE(label::RegisterLabelServer(host, store, "/opt/plotanza/glyphora"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Server registered.  Run from OLE Client");
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
    // Read back through the same lookup that finds a server for a class, not just as a raw value.
    EXPECT_EQ(RegisteredServer(store, "glyphlabel"), fs::path("/opt/plotanza/glyphora"));
    EXPECT_EQ(store.QueryValue("glyphlabel"), "Glyphora Label");

    // A directory stands where the store expects its file, so the file cannot be read and
    // registration has to fail. The user then gets the error text with a reason in its detail.
    fs::path blocked = fs::path(scratch.Path()) / "blocked";
    fs::create_directories(blocked);
    RegistrationStore unreadable(blocked);
    ScriptedLabelHost refused;
    EXPECT_FALSE(label::RegisterLabelServer(refused, unreadable, "/opt/plotanza/glyphora"));
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Error registering server!");
    EXPECT_FALSE(refused.messages[0].detail.empty());
}

// A label typed into a view, in its stored form; Enter is "\r". userAngle as the Angle command
// takes it.
std::vector<uint8_t> LabelBytes(const std::string& typed, int userAngle)
{
    label::BatchSurface surface({400, 200});
    label::GlyphDoc document;
    label::GlyphWindow view(surface, document);
    view.OnInitialUpdate();
    for (char c : typed)
        view.OnChar(uint8_t(c));
    // The document keeps the angle with the opposite sign: 30 from the user is stored as -30. It
    // is set directly, past the command, so it must be done before NativeData is taken.
    document.labelAngle = int16_t(-userAngle);
    return view.NativeData();
}

// The tests ask the server directly and check its answers, so what it reports by itself is
// ignored.
struct NoEvents : EmbeddingEvents {
    void OnChanged() override {}
    void OnSaved(const std::vector<uint8_t>&, const Picture&, const Rect&) override {}
    void OnClosed() override {}
    void OnEnded(const EmbeddingFailure&) override {}
};

std::vector<std::string> Texts(const Picture& picture)
{
    std::vector<std::string> texts;
    for (const auto& record : picture.Records())
        if (const auto* text = std::get_if<PictureRecord::TextOut>(&record))
            texts.push_back(text->text);
    return texts;
}

// The picture drawn into a white image of 600 x 400 pixels at 96 pixels per inch, filling the
// box of its bounds (HIMETRIC) centred in the image, turned by turnTenths.
QImage Replay(const Picture& picture, const Rect& bounds, int turnTenths)
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtDeviceContext dc(painter);
    dc.SetMapMode(MapMode::Anisotropic);
    // 1000 units make 96 pixels, so a unit is a thousandth of an inch. The negative height lets y
    // grow upwards, and the origin below puts zero at the lower left corner of the image.
    dc.SetWindowExt(1000, -1000);
    dc.SetViewportExt(96, 96);
    dc.SetViewportOrg(0, 400);
    // HIMETRIC to thousandths of an inch.
    const int w = int(std::abs(bounds.Width()) * 1000 / 2540);
    // The height of HIMETRIC bounds is negative, so its size is taken: -2540 becomes 1000, one
    // inch.
    const int h = int(std::abs(bounds.Height()) * 1000 / 2540);
    // The middle of the image in these units: 600 / 96 is 6.25 inches, half of it 3125; 400 / 96
    // is about 4.167 inches, half of it 2083.
    const int left = 3125 - w / 2;
    const int bottom = 2083 - h / 2;
    picture.Play(dc, Rect{left, bottom + h, left + w, bottom}, turnTenths);
    return image;
}

// The direction of the longest extent of the dark pixels, degrees counter-clockwise as seen.
double InkDirection(const QImage& image, int* count)
{
    // Sums for the mean and the spread of the dark pixels' positions. The direction in which they
    // spread most is that of the line of text.
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                // Image rows count downwards; negating y makes a counter-clockwise turn positive.
                const double u = x, v = -y;
                sx += u, sy += v, sxx += u * u, syy += v * v, sxy += u * v;
                ++n;
            }
    *count = n;
    // Without ink the result is 0, which would pass for level text, so callers must check the
    // count too.
    if (n == 0)
        return 0;
    const double cxx = sxx / n - (sx / n) * (sx / n);
    const double cyy = syy / n - (sy / n) * (sy / n);
    const double cxy = sxy / n - (sx / n) * (sy / n);
    // The angle of the main axis from the variances and the covariance. For ink along a rising
    // diagonal cxx equals cyy and cxy is positive, so atan2 gives 90 degrees and half of it is 45.
    return 0.5 * std::atan2(2 * cxy, cxx - cyy) * 180 / 3.14159265358979;
}

class LabelServerProcessTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDocumentFonts(); }

    std::unique_ptr<EmbeddingConversation> Start()
    {
        return launcher.Start("glyphlabel", events);
    }
    // Keeps the images for a look by eye, but only if the environment names a folder; otherwise
    // nothing is written.
    void Save(const QImage& image, const std::string& name)
    {
        if (const char* out = std::getenv("PLOTANZA_TEST_OUTPUT"))
            image.save(QString::fromStdString((fs::path(out) / name).string()));
    }

    NoEvents events;
    ProcessLauncher launcher{[](const std::string&) { return fs::path(GLYPHORA_BINARY); }, 10000ms};
};

TEST_F(LabelServerProcessTest, ServesTheLabelItIsGiven)
{
    auto server = Start();
    server->Edit("glyphlabel", LabelBytes("Hello\rWorld", 0));
    // Every line ends with a newline, the last one too, which is why an empty label gives "\n" and
    // not an empty text.
    EXPECT_EQ(server->GetText(), "Hello\nWorld\n");
    const Picture picture = server->GetPicture();
    EXPECT_EQ(Texts(picture), (std::vector<std::string>{"Hello", "World"}));
    const Rect bounds = server->GetBounds();
    EXPECT_GT(bounds.Width(), 500);
    // y grows upwards from the top edge at 0, so the bottom is negative: more than 5 mm high means
    // below -500.
    EXPECT_LT(bounds.Height(), -500);
    // The native data are the label's stored form.
    const std::vector<uint8_t> native = server->GetNativeData();
    EXPECT_EQ(label::GlyphDoc::Read(native).lines.lines.size(), 2u);

    server->SetBounds({0, 0, 10000, -5000});
    EXPECT_EQ(server->GetBounds(), (Rect{0, 0, 10000, -5000}));
    server->Close();
    EXPECT_FALSE(server->IsOpen());
}

TEST_F(LabelServerProcessTest, NewLabelAndRefusals)
{
    auto server = Start();
    server->Create("glyphlabel");
    EXPECT_EQ(server->GetText(), "\n");
    try {
        server->Edit("glyphlabel", {1, 2, 3});
        // Reached only if the server took the data. The cause is checked as well, since a server
        // that had died would also end in a failure.
        ADD_FAILURE() << "a broken label was taken";
    } catch (const EmbeddingFailure& failure) {
        EXPECT_EQ(failure.Why(), EmbeddingCause::Refused);
    }
    try {
        server->Create("otherclass");
        ADD_FAILURE() << "another class was made";
    } catch (const EmbeddingFailure& failure) {
        EXPECT_EQ(failure.Why(), EmbeddingCause::Refused);
    }
    // Neither refusal may disturb the label already there, and the conversation must still answer.
    EXPECT_EQ(server->GetText(), "\n");
    server->Close();
}

TEST_F(LabelServerProcessTest, PictureReplayedAtThirtyDegreesShowsTheTextTurned)
{
    auto server = Start();
    server->Edit("glyphlabel", LabelBytes("Turned label text", 0));
    const Picture flat = server->GetPicture();
    const Rect flatBounds = server->GetBounds();
    // The same server takes a second label in place of the first, so both pictures come from one
    // process.
    server->Edit("glyphlabel", LabelBytes("Turned label text", 30));
    const Picture turned = server->GetPicture();
    const Rect turnedBounds = server->GetBounds();
    server->Close();

    int ink = 0;
    const QImage level = Replay(flat, flatBounds, 0);
    EXPECT_NEAR(InkDirection(level, &ink), 0.0, 2.0);
    EXPECT_GT(ink, 200);
    // The level picture turned while it is drawn: 300 tenths are 30 degrees.
    const QImage byClient = Replay(flat, flatBounds, 300);
    EXPECT_NEAR(InkDirection(byClient, &ink), 30.0, 3.0);
    EXPECT_GT(ink, 200);
    // Here the turn is already in the picture, so it is drawn with none; adding one would turn the
    // text twice.
    const QImage byServer = Replay(turned, turnedBounds, 0);
    EXPECT_NEAR(InkDirection(byServer, &ink), 30.0, 3.0);
    EXPECT_GT(ink, 200);
    Save(level, "label-flat.png");
    Save(byClient, "label-turned-by-client.png");
    Save(byServer, "label-turned-by-server.png");
}

}  // namespace
