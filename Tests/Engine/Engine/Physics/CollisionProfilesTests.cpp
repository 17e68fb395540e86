/*
 * Checks how collision profiles and channel names are built from the built-in set and from ini
 * text, and how a body takes its settings from them. The tests share one process-wide table: Load
 * resets it to the built-ins, lays ini text over it and collects the errors, while one test goes
 * through the global engine config instead. Lookups then read the table back by name or by
 * channel. Channel defaults reach beyond the table, since a newly made response container starts
 * from them, so the fixture has to restore the project's config after each test.
 */
#include "Config/ConfigFile.h"
#include "Logging/LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "Physics/BodyInstance.h"
#include "Physics/CollisionProfiles.h"

#include <gtest/gtest.h>

namespace
{
// The profiles are process-wide: every test leaves them as the project's config made them.
struct CollisionProfiles : public ::testing::Test
{
	// This is the shared instance and not a copy, so a change made through it is also seen by code
	// that looks the profiles up for itself, such as a body or a new response container.
	FCollisionProfiles& Profiles = FCollisionProfiles::Get();

	// Restoring in the destructor covers a failed ASSERT too, which leaves the test body early and
	// would skip a restore written at its end.
	~CollisionProfiles() override { Profiles.LoadProjectConfig(); }

	// Returns true for text that loads whole and false once an entry is refused. Errors may stay
	// null when a test doesn't read the messages. The reset comes before the load so that entries
	// from an earlier load cannot show through.
	bool Load(const char* Text, TArray<FString>* Errors = nullptr)
	{
		FConfigFile Config;
		// The text comes from memory; the path names its source, and error messages quote it with
		// the line, as in Config/DefaultEngine.ini:2.
		Config.Combine(FString(Text), FString(TEXT("Config/DefaultEngine.ini")));
		Profiles.ResetToBuiltIn();
		return Profiles.LoadFromConfig(Config, Errors);
	}
};
}

TEST_F(CollisionProfiles, BuiltInProfilesCarryTheirObjectTypeCollisionAndResponses)
{
	// A row checks one channel of one profile, so a profile that answers differently by channel
	// takes two rows: Pawn ignores ECC_Visibility but blocks ECC_Pawn, and CharacterMesh does the
	// reverse.
	struct FCase
	{
		const char* Name;
		ECollisionEnabled::Type Enabled;
		ECollisionChannel ObjectType;
		ECollisionChannel Channel;
		ECollisionResponse Response;
	};
	const FCase Cases[] = {
		{"NoCollision", ECollisionEnabled::NoCollision, ECC_WorldStatic, ECC_Visibility, ECR_Ignore},
		{"BlockAll", ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECC_GameTraceChannel1, ECR_Block},
		{"BlockAllDynamic", ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECC_Pawn, ECR_Block},
		{"OverlapAll", ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECC_Pawn, ECR_Overlap},
		{"Pawn", ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECC_Visibility, ECR_Ignore},
		{"Pawn", ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECC_Pawn, ECR_Block},
		{"CharacterMesh", ECollisionEnabled::QueryOnly, ECC_Pawn, ECC_Pawn, ECR_Ignore},
		{"CharacterMesh", ECollisionEnabled::QueryOnly, ECC_Pawn, ECC_Visibility, ECR_Block},
		{"Projectile", ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECC_WorldStatic, ECR_Block},
	};
	Profiles.ResetToBuiltIn();
	for (const FCase& Case : Cases)
	{
		const FCollisionResponseTemplate* Template = Profiles.FindProfile(FName(Case.Name));
		// A missing profile ends the test here because the pointer is read next; a wrong value
		// below only marks its row and lets the others run.
		ASSERT_NE(Template, nullptr) << Case.Name;
		EXPECT_EQ(Template->CollisionEnabled, Case.Enabled) << Case.Name;
		EXPECT_EQ(Template->ObjectType, Case.ObjectType) << Case.Name;
		EXPECT_EQ(Template->ResponseToChannels.GetResponse(Case.Channel), Case.Response) << Case.Name << " channel " << int(Case.Channel);
	}
}

TEST_F(CollisionProfiles, ConfigNamesGameChannelsGivesTheirDefaultsAndDefinesProfiles)
{
	// Pawn is a built-in defined again, Glass is new, and BlockAll is only edited. The profiles
	// refer to channels by the names that the first two entries give them, so LineOfSight means
	// ECC_GameTraceChannel1.
	ASSERT_TRUE(Load(R"ini([/Script/Engine.CollisionProfile]
+DefaultChannelResponses=(Channel=ECC_GameTraceChannel1,DefaultResponse=ECR_Block,bTraceType=True,bStaticObject=False,Name="LineOfSight")
+DefaultChannelResponses=(Channel=ECC_GameTraceChannel2,DefaultResponse=ECR_Ignore,bTraceType=True,Name="Finisher")
+Profiles=(Name="Pawn",CollisionEnabled=QueryAndPhysics,ObjectTypeName="Pawn",CustomResponses=((Channel="Visibility",Response=ECR_Ignore),(Channel="LineOfSight",Response=ECR_Overlap)),HelpMessage="Pawn, (with commas)")
+Profiles=(Name="Glass",CollisionEnabled=QueryOnly,ObjectTypeName="WorldStatic",CustomResponses=((Channel="Visibility",Response=ECR_Ignore)))
+EditProfiles=(Name="BlockAll",CustomResponses=((Channel="Finisher",Response=ECR_Block)))
)ini"));

	// A channel is found by its configured name, its built-in name or its enum name; an unknown
	// name gives ECC_MAX.
	EXPECT_EQ(Profiles.FindChannel(FName(TEXT("LineOfSight"))), ECC_GameTraceChannel1);
	EXPECT_EQ(Profiles.FindChannel(FName(TEXT("Visibility"))), ECC_Visibility);
	EXPECT_EQ(Profiles.FindChannel(FName(TEXT("ECC_GameTraceChannel2"))), ECC_GameTraceChannel2);
	EXPECT_EQ(Profiles.FindChannel(FName(TEXT("NoSuchChannel"))), ECC_MAX);
	EXPECT_EQ(Profiles.GetChannelName(ECC_GameTraceChannel2), FName(TEXT("Finisher")));

	// A new primitive starts from the channel defaults.
	EXPECT_EQ(FCollisionResponseContainer().GetResponse(ECC_GameTraceChannel2), ECR_Ignore);

	// LineOfSight blocks by default, but the profile's own response turns it into an overlap.
	// Finisher isn't listed in the profile, so it keeps the default.
	const FCollisionResponseTemplate* Pawn = Profiles.FindProfile(FName(TEXT("Pawn")));
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->ResponseToChannels.GetResponse(ECC_GameTraceChannel1), ECR_Overlap);
	EXPECT_EQ(Pawn->ResponseToChannels.GetResponse(ECC_GameTraceChannel2), ECR_Ignore); // the channel default
	EXPECT_EQ(Pawn->ResponseToChannels.GetResponse(ECC_Visibility), ECR_Ignore);
	EXPECT_EQ(Pawn->HelpMessage, FString(TEXT("Pawn, (with commas)")));

	const FCollisionResponseTemplate* Glass = Profiles.FindProfile(FName(TEXT("Glass")));
	ASSERT_NE(Glass, nullptr);
	EXPECT_EQ(Glass->CollisionEnabled, ECollisionEnabled::QueryOnly);
	// Glass lists only Visibility, so Camera keeps its default of blocking.
	EXPECT_EQ(Glass->ResponseToChannels.GetResponse(ECC_Camera), ECR_Block);

	EXPECT_EQ(Profiles.FindProfile(FName(TEXT("BlockAll")))->ResponseToChannels.GetResponse(ECC_GameTraceChannel2), ECR_Block);
}

TEST_F(CollisionProfiles, TheProjectNamesItsChannelsInTheEngineConfig)
{
	// Taken by value, because the cached file is replaced below and this copy is what puts it
	// back.
	const FConfigFile Saved = *GConfig->Find(GEngineIni);
	FConfigFile Config = Saved;
	// Combining onto a copy keeps the rest of the engine config while the new channel is added.
	Config.Combine(
		FString(TEXT(
			"[/Script/Engine.CollisionProfile]\n"
			"+DefaultChannelResponses=(Channel=ECC_GameTraceChannel3,DefaultResponse=ECR_Overlap,bTraceType=True,Name=\"Bullets\")\n")),
		FString(TEXT("Config/DefaultEngine.ini")));
	GConfig->SetFile(GEngineIni, Config);
	Profiles.LoadProjectConfig();
	// The original goes back before the checks and before the fixture's destructor, which loads
	// the project config again; otherwise Bullets would stay named for later tests.
	GConfig->SetFile(GEngineIni, Saved);

	EXPECT_EQ(Profiles.FindChannel(FName(TEXT("Bullets"))), ECC_GameTraceChannel3);
	EXPECT_EQ(FCollisionResponseContainer().GetResponse(ECC_GameTraceChannel3), ECR_Overlap);
}

TEST_F(CollisionProfiles, BadEntriesAreReportedByFileLineAndFieldAndSkippedWhole)
{
	// Capturing starts before the load so that the errors logged during it are counted.
	FLogCapture Log;
	TArray<FString> Errors;
	EXPECT_FALSE(Load(R"ini([/Script/Engine.CollisionProfile]
+DefaultChannelResponses=(Channel=ECC_Pawn,DefaultResponse=ECR_Ignore,Name="Mine")
+Profiles=(Name="Good",CollisionEnabled=QueryOnly,ObjectTypeName="WorldDynamic")
+Profiles=(Name="BadResponse",CollisionEnabled=QueryOnly,CustomResponses=((Channel="Visibility",Response=ECR_Maybe)))
+Profiles=(Name="BadChannel",ObjectTypeName="Nowhere")
+Profiles=(Name="Unclosed",CollisionEnabled=QueryOnly
)ini",
		&Errors));

	ASSERT_EQ(Errors.Num(), 4);
	// The errors keep the order of the entries. This one is for giving a game name to ECC_Pawn, an
	// engine channel, which must still be called Pawn afterwards.
	EXPECT_TRUE(Errors[0].Contains(TEXT("Config/DefaultEngine.ini:2")));
	EXPECT_TRUE(Errors[0].Contains(TEXT("DefaultChannelResponses")));
	EXPECT_TRUE(Errors[0].Contains(TEXT("ECC_Pawn")));
	EXPECT_TRUE(Errors[1].Contains(TEXT(":4")));
	EXPECT_TRUE(Errors[1].Contains(TEXT("ECR_Maybe")));
	EXPECT_TRUE(Errors[2].Contains(TEXT("Nowhere")));
	EXPECT_TRUE(Errors[3].Contains(TEXT(":6")));
	// An error goes both to the caller's array and to the log, once each.
	EXPECT_EQ(Log.Count(ELogVerbosity::Error), 4);

	EXPECT_NE(Profiles.FindProfile(FName(TEXT("Good"))), nullptr);
	// BadResponse has a valid name and collision setting, yet nothing of it is registered: one bad
	// field drops the whole entry.
	EXPECT_EQ(Profiles.FindProfile(FName(TEXT("BadResponse"))), nullptr);
	EXPECT_EQ(Profiles.FindProfile(FName(TEXT("BadChannel"))), nullptr);
	EXPECT_EQ(Profiles.FindProfile(FName(TEXT("Unclosed"))), nullptr);
	EXPECT_EQ(Profiles.GetChannelName(ECC_Pawn), FName(TEXT("Pawn")));
}

TEST_F(CollisionProfiles, BodySettingsFollowTheProfileUntilOneSettingChanges)
{
	Profiles.ResetToBuiltIn();
	// The body is never put into a scene; settings can be read and changed without that.
	FBodyInstance Body;
	Body.SetCollisionProfileName(FName(TEXT("Pawn")));
	EXPECT_EQ(Body.GetCollisionProfileName(), FName(TEXT("Pawn")));
	EXPECT_EQ(Body.GetObjectType(), ECC_Pawn);
	EXPECT_EQ(Body.GetResponseToChannel(ECC_Visibility), ECR_Ignore);

	// Changing one response by hand breaks the tie to the profile: the name becomes the custom
	// one, while the other settings stay as Pawn left them.
	Body.SetResponseToChannel(ECC_Camera, ECR_Ignore);
	EXPECT_EQ(Body.GetCollisionProfileName(), FCollisionProfiles::CustomCollisionProfileName);
	EXPECT_EQ(Body.GetResponseToChannel(ECC_Camera), ECR_Ignore);
	EXPECT_EQ(Body.GetResponseToChannel(ECC_Visibility), ECR_Ignore);

	{
		// The inner scope limits the capture to the one call that should warn.
		FLogCapture Log;
		Body.SetCollisionProfileName(FName(TEXT("NotAProfile")));
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
		EXPECT_TRUE(Log.Contains(TEXT("NotAProfile")));
	}
	// An unknown profile name changes nothing: the custom name and the Pawn object type are both
	// still there.
	EXPECT_EQ(Body.GetCollisionProfileName(), FCollisionProfiles::CustomCollisionProfileName);
	EXPECT_EQ(Body.GetObjectType(), ECC_Pawn);

	// A copy takes the settings, never the body.
	const FBodyInstance Copy(Body);
	EXPECT_EQ(Copy.GetResponseToChannels(), Body.GetResponseToChannels());
	EXPECT_FALSE(Copy.IsValidBodyInstance());
}
