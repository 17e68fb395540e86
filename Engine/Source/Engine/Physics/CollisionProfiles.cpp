/*
 * Keeps one table of channel names, default responses and named collision profiles, filled first
 * with built-in values and then with config entries. Loading runs in a fixed order: channels, a
 * rebuild of the built-in profiles, whole profiles, then edits to existing ones, since each stage
 * reads what the earlier ones stored. Config text passes through small parsers that return false
 * on bad input, and an entry is built in a local copy that is stored only once it has parsed
 * completely. Profiles are stored through a single add-or-replace step, which keeps their names
 * unique.
 */
#include "Physics/CollisionProfiles.h"

#include "Config/ConfigFile.h"
#include "Misc/ConfigCacheIni.h"
#include "Physics/PhysicsLog.h"
#include "UObject/PropertyText.h"

#include <cctype>
#include <string>
#include <vector>

// Apart from "Custom", these spellings must match the ones RebuildDefaultResponses registers, or
// looking a profile up by its constant finds nothing.
const FName FCollisionProfiles::NoCollision_ProfileName(TEXT("NoCollision"));
const FName FCollisionProfiles::BlockAll_ProfileName(TEXT("BlockAll"));
const FName FCollisionProfiles::BlockAllDynamic_ProfileName(TEXT("BlockAllDynamic"));
const FName FCollisionProfiles::OverlapAll_ProfileName(TEXT("OverlapAll"));
const FName FCollisionProfiles::OverlapAllDynamic_ProfileName(TEXT("OverlapAllDynamic"));
const FName FCollisionProfiles::Pawn_ProfileName(TEXT("Pawn"));
const FName FCollisionProfiles::CharacterMesh_ProfileName(TEXT("CharacterMesh"));
const FName FCollisionProfiles::Projectile_ProfileName(TEXT("Projectile"));
const FName FCollisionProfiles::CustomCollisionProfileName(TEXT("Custom"));

namespace
{
const char* const SectionName = "/Script/Engine.CollisionProfile";

// Indexed by channel number, so the order must follow ECollisionChannel. A name left out would
// leave a null pointer at the end, which the lookups below would turn into a std::string.
const char* const StandardChannelNames[ECC_MAX] = {"WorldStatic", "WorldDynamic", "Pawn", "Visibility", "Camera", "PhysicsBody", "Vehicle",
	"Destructible", "EngineTraceChannel1", "EngineTraceChannel2", "EngineTraceChannel3", "EngineTraceChannel4", "EngineTraceChannel5",
	"EngineTraceChannel6", "GameTraceChannel1", "GameTraceChannel2", "GameTraceChannel3", "GameTraceChannel4", "GameTraceChannel5",
	"GameTraceChannel6", "GameTraceChannel7", "GameTraceChannel8", "GameTraceChannel9", "GameTraceChannel10", "GameTraceChannel11",
	"GameTraceChannel12", "GameTraceChannel13", "GameTraceChannel14", "GameTraceChannel15", "GameTraceChannel16", "GameTraceChannel17",
	"GameTraceChannel18"};

bool EqualsNoCase(const std::string& A, const std::string& B)
{
	if (A.size() != B.size())
	{
		return false;
	}
	for (size_t i = 0; i < A.size(); ++i)
	{
		// The casts matter because std::tolower is undefined for negative values other than EOF,
		// which a plain char can hold for non-ASCII text.
		if (std::tolower((unsigned char)A[i]) != std::tolower((unsigned char)B[i]))
		{
			return false;
		}
	}
	return true;
}

// "Name=Value" pairs of a config value "(A=1,B="x",C=((...),(...)))". Quoted values lose their
// quotes; parenthesised values keep their parentheses.
struct FField
{
	std::string Key;
	std::string Value;
};

// Appends to Out and leaves it untouched on failure, when Error holds the splitter's message.
// Values stay text here; the callers match keys and convert.
bool ParseStructText(const std::string& Text, std::vector<FField>& Out, std::string& Error)
{
	TArray<FStructTextField> Fields;
	FString Message;
	if (!FPropertyText::SplitStructFields(FString(Text.c_str()), TEXT("a value (Name=Value,...)"), Fields, Message))
	{
		Error = *Message;
		return false;
	}
	for (const FStructTextField& Field : Fields)
	{
		Out.push_back(FField{std::string(*Field.Name), std::string(*FPropertyText::Unquote(Field.Value))});
	}
	return true;
}

// "((A),(B))" -> "(A)", "(B)"
bool SplitStructList(const std::string& Text, std::vector<std::string>& Out, std::string& Error)
{
	TArray<FString> Items;
	FString Message;
	const TCHAR* End = FPropertyText::ReadListItems(Text.c_str(), TEXT("a list ((...),(...))"), Items, Message);
	// Only whitespace may follow the closing parenthesis. Trailing text is turned into the same
	// null End that a failed read gives, so one check below handles both; the message is made
	// first because it prints End.
	if (End && *FPropertyText::SkipWhitespace(End))
	{
		Message = FString::Printf(TEXT("expected the end of the list, found '%s' after it"), End);
		End = nullptr;
	}
	if (!End)
	{
		Error = *Message;
		return false;
	}
	for (const FString& Item : Items)
	{
		Out.push_back(std::string(*Item));
	}
	return true;
}

bool ParseResponse(const std::string& Value, ECollisionResponse& Out)
{
	// The index is the enumerator's value, so the order must match ECollisionResponse: "overlap"
	// and "ECR_Overlap" both match index 1 and give ECR_Overlap. Out keeps its value when nothing
	// matches.
	static const char* const Names[] = {"Ignore", "Overlap", "Block"};
	for (int i = 0; i < 3; ++i)
	{
		if (EqualsNoCase(Value, Names[i]) || EqualsNoCase(Value, std::string("ECR_") + Names[i]))
		{
			Out = ECollisionResponse(i);
			return true;
		}
	}
	return false;
}

bool ParseCollisionEnabled(const std::string& Value, ECollisionEnabled::Type& Out)
{
	// Here too the position is the value: "QueryOnly" and "ECollisionEnabled::QueryOnly" both give
	// 1.
	static const char* const Names[] = {"NoCollision", "QueryOnly", "PhysicsOnly", "QueryAndPhysics"};
	for (int i = 0; i < 4; ++i)
	{
		if (EqualsNoCase(Value, Names[i]) || EqualsNoCase(Value, std::string("ECollisionEnabled::") + Names[i]))
		{
			Out = ECollisionEnabled::Type(i);
			return true;
		}
	}
	return false;
}

bool ParseBool(const std::string& Value, bool& Out)
{
	if (EqualsNoCase(Value, "True") || Value == "1")
	{
		Out = true;
		return true;
	}
	if (EqualsNoCase(Value, "False") || Value == "0")
	{
		Out = false;
		return true;
	}
	return false;
}

// ObjectType indexes StandardChannelNames, so it must be below ECC_MAX.
FCollisionResponseTemplate MakeTemplate(
	const char* Name, ECollisionEnabled::Type Enabled, ECollisionChannel ObjectType, const FCollisionResponseContainer& Responses)
{
	FCollisionResponseTemplate T;
	T.Name = FName(Name);
	T.CollisionEnabled = Enabled;
	T.ObjectType = ObjectType;
	T.ObjectTypeName = FName(StandardChannelNames[ObjectType]);
	T.ResponseToChannels = Responses;
	return T;
}
}

FCollisionProfiles& FCollisionProfiles::Get()
{
	// The static is initialised once, on the first call, and the object is never deleted, so
	// references to it stay valid through program exit. Config that becomes available after that
	// call is picked up only by calling LoadProjectConfig again.
	static FCollisionProfiles* Instance = []()
	{
		FCollisionProfiles* P = new FCollisionProfiles();
		P->LoadProjectConfig();
		return P;
	}();
	return *Instance;
}

FCollisionProfiles::FCollisionProfiles()
{
	ResetToBuiltIn();
}

void FCollisionProfiles::ResetToBuiltIn()
{
	for (int32 i = 0; i < ECC_MAX; ++i)
	{
		// Engine channels keep no name of their own in config.
		ChannelNames[i] = (i >= ECC_EngineTraceChannel1 && i <= ECC_EngineTraceChannel6) ? NAME_None : FName(StandardChannelNames[i]);
	}
	// Game channels have no name until config gives them one. This overrides the standard names
	// set above, so GetChannelName returns None for an unnamed game channel, though FindChannel
	// still finds it by its standard name.
	for (int32 i = ECC_GameTraceChannel1; i < ECC_MAX; ++i)
	{
		ChannelNames[i] = NAME_None;
	}
	// Must be set before the rebuild below, which copies DefaultResponses into several profiles.
	DefaultResponses = FCollisionResponseContainer(ECR_Block);
	Profiles.Reset();
	RebuildDefaultResponses();
}

// Overwrites by name, so a config profile that replaced a built-in one is lost if this runs after
// it.
void FCollisionProfiles::RebuildDefaultResponses()
{
	// The built-in profiles follow the channel defaults, so they are made again whenever those change.

	FCollisionResponseContainer Ignore(ECR_Ignore);
	FCollisionResponseContainer Overlap(ECR_Overlap);
	FCollisionResponseContainer Block(ECR_Block);

	// These five use one response for every channel and don't follow DefaultResponses. If a
	// project channel defaults to ECR_Ignore, "Pawn" ignores it but "BlockAll" still blocks it.
	AddOrReplaceProfile(MakeTemplate("NoCollision", ECollisionEnabled::NoCollision, ECC_WorldStatic, Ignore));
	AddOrReplaceProfile(MakeTemplate("BlockAll", ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, Block));
	AddOrReplaceProfile(MakeTemplate("BlockAllDynamic", ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, Block));
	AddOrReplaceProfile(MakeTemplate("OverlapAll", ECollisionEnabled::QueryOnly, ECC_WorldStatic, Overlap));
	AddOrReplaceProfile(MakeTemplate("OverlapAllDynamic", ECollisionEnabled::QueryOnly, ECC_WorldDynamic, Overlap));

	FCollisionResponseContainer PawnResponses = DefaultResponses;
	PawnResponses.SetResponse(ECC_Visibility, ECR_Ignore);
	AddOrReplaceProfile(MakeTemplate("Pawn", ECollisionEnabled::QueryAndPhysics, ECC_Pawn, PawnResponses));

	// Meshes on a character: traces see them, capsules (pawn sweeps) do not.
	FCollisionResponseContainer MeshResponses = DefaultResponses;
	MeshResponses.SetResponse(ECC_Pawn, ECR_Ignore);
	MeshResponses.SetResponse(ECC_Vehicle, ECR_Ignore);
	AddOrReplaceProfile(MakeTemplate("CharacterMesh", ECollisionEnabled::QueryOnly, ECC_Pawn, MeshResponses));

	AddOrReplaceProfile(MakeTemplate("Projectile", ECollisionEnabled::QueryOnly, ECC_WorldDynamic, DefaultResponses));
}

// Replaces the whole template, merging nothing from the old one. Names therefore stay unique, and
// the first match in FindProfile is the only one.
void FCollisionProfiles::AddOrReplaceProfile(const FCollisionResponseTemplate& Template)
{
	for (FCollisionResponseTemplate& Existing : Profiles)
	{
		if (Existing.Name == Template.Name)
		{
			Existing = Template;
			return;
		}
	}
	Profiles.Add(Template);
}

// The result points into Profiles, so don't hold it across a reset, a load or anything else that
// changes the array.
const FCollisionResponseTemplate* FCollisionProfiles::FindProfile(FName ProfileName) const
{
	for (const FCollisionResponseTemplate& Template : Profiles)
	{
		if (Template.Name == ProfileName)
		{
			return &Template;
		}
	}
	return nullptr;
}

bool FCollisionProfiles::GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const
{
	if (const FCollisionResponseTemplate* Found = FindProfile(ProfileName))
	{
		OutTemplate = *Found;
		return true;
	}
	return false;
}

ECollisionChannel FCollisionProfiles::FindChannel(FName ChannelName) const
{
	// Unnamed channels store None, so without this check a None name would match the first of
	// them.
	if (ChannelName.IsNone())
	{
		return ECC_MAX;
	}
	for (int32 i = 0; i < ECC_MAX; ++i)
	{
		if (ChannelNames[i] == ChannelName)
		{
			return ECollisionChannel(i);
		}
	}
	// Second pass, for standard and enumerator names. Configured names are tried first, so
	// "LineOfSight" resolves through ChannelNames, while "ECC_GameTraceChannel1" gets here and
	// gives channel 14.
	const std::string Text(*ChannelName.ToString());
	for (int32 i = 0; i < ECC_MAX; ++i)
	{
		if (EqualsNoCase(Text, StandardChannelNames[i]) || EqualsNoCase(Text, std::string("ECC_") + StandardChannelNames[i]))
		{
			return ECollisionChannel(i);
		}
	}
	return ECC_MAX;
}

FName FCollisionProfiles::GetChannelName(ECollisionChannel Channel) const
{
	// ECC_MAX, which FindChannel returns for an unknown name, is one past the end of the array.
	return Channel < ECC_MAX ? ChannelNames[Channel] : NAME_None;
}

bool FCollisionProfiles::LoadFromConfig(const FConfigFile& Config, TArray<FString>* OutErrors)
{
	const FConfigSection* Section = Config.FindSection(FString(SectionName));
	if (!Section)
	{
		// A config without the section is not an error; the current state simply stays.
		return true;
	}
	bool bAllGood = true;
	// Logs one problem, hands it to the caller if a list was given, and makes the final result
	// false. It does not stop the load; each caller decides what to skip. A message ends like
	// "[/Script/Engine.CollisionProfile] Profiles: a profile needs a Name", after the source file
	// and line.
	auto Report = [&](const FConfigValue& Value, const char* Key, const std::string& What)
	{
		const FString Message = FString::Printf(TEXT("%s:%d: [%s] %s: %s"), *Value.SourceFile, Value.Line, SectionName, Key, What.c_str());
		UE_LOG(LogPhysics, Error, TEXT("%s"), *Message);
		if (OutErrors)
		{
			OutErrors->Add(Message);
		}
		bAllGood = false;
	};

	TArray<FConfigValue> ChannelValues;
	Section->MultiFind(FName(TEXT("DefaultChannelResponses")), ChannelValues);
	for (const FConfigValue& Value : ChannelValues)
	{
		std::vector<FField> Fields;
		std::string Error;
		if (!ParseStructText(std::string(*Value.Value), Fields, Error))
		{
			Report(Value, "DefaultChannelResponses", Error);
			continue;
		}
		FCustomChannelSetup Setup;
		bool bBad = false;
		for (const FField& Field : Fields)
		{
			if (EqualsNoCase(Field.Key, "Channel"))
			{
				Setup.Channel = ECC_MAX;
				// Only game channels are searched, and only with the ECC_ prefix, so "ECC_Pawn" is
				// refused and a built-in channel can't be renamed.
				for (int32 i = ECC_GameTraceChannel1; i < ECC_MAX; ++i)
				{
					if (EqualsNoCase(Field.Value, std::string("ECC_") + StandardChannelNames[i]))
					{
						Setup.Channel = ECollisionChannel(i);
					}
				}
				if (Setup.Channel == ECC_MAX)
				{
					Report(Value, "DefaultChannelResponses",
						"Channel \"" + Field.Value + "\" is not a game channel (ECC_GameTraceChannel1..18)");
					bBad = true;
				}
			}
			else if (EqualsNoCase(Field.Key, "DefaultResponse"))
			{
				if (!ParseResponse(Field.Value, Setup.DefaultResponse))
				{
					Report(Value, "DefaultChannelResponses",
						"DefaultResponse \"" + Field.Value + "\" is not ECR_Ignore, ECR_Overlap or ECR_Block");
					bBad = true;
				}
			}
			else if (EqualsNoCase(Field.Key, "bTraceType") || EqualsNoCase(Field.Key, "bStaticObject"))
			{
				bool bValue = false;
				if (!ParseBool(Field.Value, bValue))
				{
					Report(Value, "DefaultChannelResponses", Field.Key + " \"" + Field.Value + "\" is not True or False");
					bBad = true;
				}
				(EqualsNoCase(Field.Key, "bTraceType") ? Setup.bTraceType : Setup.bStaticObject) = bValue;
			}
			else if (EqualsNoCase(Field.Key, "Name"))
			{
				Setup.Name = FName(Field.Value.c_str());
			}
		}
		// Checked only if no field failed, so an entry with a bad Channel isn't reported a second
		// time as lacking one.
		if (!bBad && (Setup.Channel == ECC_MAX || Setup.Name.IsNone()))
		{
			Report(Value, "DefaultChannelResponses", "needs both Channel and Name");
			bBad = true;
		}
		if (bBad)
		{
			continue;
		}
		// Nothing is stored before this point, so a rejected entry leaves no trace. If two entries
		// set the same channel, the later one wins.
		ChannelNames[Setup.Channel] = Setup.Name;
		DefaultResponses.SetResponse(Setup.Channel, Setup.DefaultResponse);
	}
	if (ChannelValues.Num() > 0)
	{
		// Has to come before the Profiles entries are read: it brings the built-in profiles up to
		// date with the new defaults and would overwrite config profiles of the same names.
		RebuildDefaultResponses();
	}

	// Responses of a profile entry: CustomResponses=((Channel="Visibility",Response=ECR_Ignore),...)
	auto ParseCustomResponses = [&](const FConfigValue& Value, const char* Key, const std::string& Text,
									FCollisionResponseContainer& InOut) -> bool
	{
		// Responses are written to InOut as they are read, so a failure at the third item leaves
		// the first two applied. Callers must pass a copy they can drop when this returns false.
		std::vector<std::string> Items;
		std::string Error;
		if (!SplitStructList(Text, Items, Error))
		{
			Report(Value, Key, "CustomResponses: " + Error);
			return false;
		}
		for (const std::string& Item : Items)
		{
			std::vector<FField> Fields;
			if (!ParseStructText(Item, Fields, Error))
			{
				Report(Value, Key, "CustomResponses: " + Error);
				return false;
			}
			ECollisionChannel Channel = ECC_MAX;
			ECollisionResponse Response = ECR_Block;
			// Response starts at a valid value, so a flag is needed to tell whether it was given;
			// for Channel, ECC_MAX does that job.
			bool bHasResponse = false;
			for (const FField& Field : Fields)
			{
				if (EqualsNoCase(Field.Key, "Channel"))
				{
					// Names set by the DefaultChannelResponses entries work here because those
					// were stored earlier in this load.
					Channel = FindChannel(FName(Field.Value.c_str()));
					if (Channel == ECC_MAX)
					{
						Report(Value, Key, "CustomResponses: unknown Channel \"" + Field.Value + "\"");
						return false;
					}
				}
				else if (EqualsNoCase(Field.Key, "Response"))
				{
					if (!ParseResponse(Field.Value, Response))
					{
						Report(Value, Key, "CustomResponses: Response \"" + Field.Value + "\" is not ECR_Ignore, ECR_Overlap or ECR_Block");
						return false;
					}
					bHasResponse = true;
				}
			}
			if (Channel == ECC_MAX || !bHasResponse)
			{
				Report(Value, Key, "CustomResponses: each entry needs Channel and Response");
				return false;
			}
			InOut.SetResponse(Channel, Response);
		}
		return true;
	};

	TArray<FConfigValue> ProfileValues;
	Section->MultiFind(FName(TEXT("Profiles")), ProfileValues);
	for (const FConfigValue& Value : ProfileValues)
	{
		std::vector<FField> Fields;
		std::string Error;
		if (!ParseStructText(std::string(*Value.Value), Fields, Error))
		{
			Report(Value, "Profiles", Error);
			continue;
		}
		FCollisionResponseTemplate Template;
		// Starts from the channel defaults even when the name is a built-in one. A "Pawn" entry
		// without CustomResponses therefore loses the built-in Visibility override and takes that
		// channel's default.
		Template.ResponseToChannels = DefaultResponses;
		bool bBad = false;
		for (const FField& Field : Fields)
		{
			if (EqualsNoCase(Field.Key, "Name"))
			{
				Template.Name = FName(Field.Value.c_str());
			}
			else if (EqualsNoCase(Field.Key, "CollisionEnabled"))
			{
				if (!ParseCollisionEnabled(Field.Value, Template.CollisionEnabled))
				{
					Report(Value, "Profiles",
						"CollisionEnabled \"" + Field.Value + "\" is not NoCollision, QueryOnly, PhysicsOnly or QueryAndPhysics");
					bBad = true;
				}
			}
			else if (EqualsNoCase(Field.Key, "ObjectTypeName") || EqualsNoCase(Field.Key, "ObjectType"))
			{
				const ECollisionChannel Channel = FindChannel(FName(Field.Value.c_str()));
				if (Channel == ECC_MAX)
				{
					Report(Value, "Profiles", Field.Key + " \"" + Field.Value + "\" is not a channel");
					bBad = true;
				}
				else
				{
					Template.ObjectType = Channel;
					// Keeps the text as config wrote it: "ECC_Pawn" gives ObjectType 2 and the
					// name "ECC_Pawn", not "Pawn".
					Template.ObjectTypeName = FName(Field.Value.c_str());
				}
			}
			else if (EqualsNoCase(Field.Key, "CustomResponses"))
			{
				// The |= keeps an earlier failure, so a later good field can't make the entry
				// valid again.
				bBad |= !ParseCustomResponses(Value, "Profiles", Field.Value, Template.ResponseToChannels);
			}
			else if (EqualsNoCase(Field.Key, "HelpMessage"))
			{
				Template.HelpMessage = FString(Field.Value.c_str());
			}
		}
		if (!bBad && Template.Name.IsNone())
		{
			Report(Value, "Profiles", "a profile needs a Name");
			bBad = true;
		}
		if (!bBad)
		{
			AddOrReplaceProfile(Template);
		}
	}

	// Edits come last so that they can change profiles defined just above as well as built-in
	// ones.
	TArray<FConfigValue> EditValues;
	Section->MultiFind(FName(TEXT("EditProfiles")), EditValues);
	for (const FConfigValue& Value : EditValues)
	{
		std::vector<FField> Fields;
		std::string Error;
		if (!ParseStructText(std::string(*Value.Value), Fields, Error))
		{
			Report(Value, "EditProfiles", Error);
			continue;
		}
		// The name is found in a pass of its own because CustomResponses may stand before Name in
		// the entry.
		FName Name;
		for (const FField& Field : Fields)
		{
			if (EqualsNoCase(Field.Key, "Name"))
			{
				Name = FName(Field.Value.c_str());
			}
		}
		const FCollisionResponseTemplate* Existing = FindProfile(Name);
		if (!Existing)
		{
			Report(Value, "EditProfiles", "no profile named \"" + std::string(*Name.ToString()) + "\" to edit");
			continue;
		}
		// Works on a copy, so a failed edit leaves the stored profile as it was. Unlike a Profiles
		// entry, it starts from the profile's current responses: overriding one channel keeps the
		// others.
		FCollisionResponseTemplate Edited = *Existing;
		bool bBad = false;
		for (const FField& Field : Fields)
		{
			if (EqualsNoCase(Field.Key, "CustomResponses"))
			{
				bBad |= !ParseCustomResponses(Value, "EditProfiles", Field.Value, Edited.ResponseToChannels);
			}
		}
		if (!bBad)
		{
			AddOrReplaceProfile(Edited);
		}
	}
	// False means at least one entry was reported, not that the load was undone; the good entries
	// are in place.
	return bAllGood;
}

void FCollisionProfiles::LoadProjectConfig()
{
	// Resetting first keeps a repeated load from building on the previous one. Without GConfig,
	// the built-in values are what remains.
	ResetToBuiltIn();
	if (GConfig)
	{
		LoadFromConfig(*GConfig->Find(GEngineIni));
	}
}
