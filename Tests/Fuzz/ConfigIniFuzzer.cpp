// Ini config files: the layered ini reader, then every place a value is taken from it: the config
// properties of every config class (read into new objects, never into the defaults the next input
// starts from), the collision channels and profiles, and the input mappings.

#include "FuzzProject.h"
#include "FuzzTargets.h"

#include "Input/InputSettings.h"
#include "Logging/LogCapture.h"
#include "Physics/CollisionProfiles.h"
#include "UObject/Class.h"
#include "UObject/UObjectIterator.h"

BRENN_FUZZ_TARGET(ConfigIni)
{
	FFuzzProject::Get();
	{
		FLogCapture Quiet;
		const FString Text(std::string_view(reinterpret_cast<const char*>(Data), Size));
		FConfigFile File;
		TArray<FString> Errors;
		const bool bClean = File.Combine(Text, TEXT("Config/DefaultFuzz.ini"), &Errors);
		FuzzCheck(bClean == Errors.IsEmpty(), "the ini reader's result agrees with its errors");

		// The same text as each of the three files, so that every section reaches the class that reads it.
		const FString Names[] = {GEngineIni, GGameIni, GInputIni};
		FConfigFile Saved[3];
		for (int32 Index = 0; Index < 3; ++Index)
		{
			Saved[Index] = *GConfig->Find(Names[Index]);
			GConfig->SetFile(Names[Index], File);
		}
		TArray<UClass*> ConfigClasses;
		for (TObjectIterator<UClass> It; It; ++It)
		{
			if (It->HasAnyClassFlags(CLASS_Config) && !It->HasAnyClassFlags(CLASS_Abstract) && It->GetDefaultObjectIfExists())
			{
				ConfigClasses.Add(*It);
			}
		}
		for (UClass* Class : ConfigClasses)
		{
			UObject* Object = NewObject<UObject>(GetTransientPackage(), Class);
			Object->LoadConfig();
			Object->MarkPendingKill();
		}
		UInputSettings* Input = NewObject<UInputSettings>(GetTransientPackage());
		Input->LoadFromConfigFile(File);
		Input->MarkPendingKill();
		FCollisionProfiles& Profiles = FCollisionProfiles::Get();
		Profiles.LoadFromConfig(File);
		Profiles.LoadProjectConfig();

		for (int32 Index = 0; Index < 3; ++Index)
		{
			GConfig->SetFile(Names[Index], Saved[Index]);
		}
	}
	FFuzzProject::Reset(false);
	return 0;
}
