/*
 * Keeps a list of initializers, filled by the static registrants, and a list of the module objects
 * made from them. LoadModule makes and starts an object the first time its name is asked for, and
 * the other loaders go through it. Shutdown then drains the loaded list from its end.
 */
#include "Modules/ModuleManager.h"

FModuleManager& FModuleManager::Get()
{
	// NOTE: never destroyed: module objects live until UnloadModulesAtShutdown or the end of the process.
	static FModuleManager* Manager = new FModuleManager();
	return *Manager;
}

void FModuleManager::RegisterStaticallyLinkedModule(const TCHAR* ModuleName, FInitializeStaticallyLinkedModule Initializer)
{
	StaticModules.Add(FStaticModule{ModuleName, std::move(Initializer)});
}

bool FModuleManager::IsStaticallyLinkedModule(FName ModuleName) const
{
	for (const FStaticModule& Module : StaticModules)
	{
		if (FName(Module.Name) == ModuleName)
		{
			return true;
		}
	}
	return false;
}

TArray<FName> FModuleManager::GetStaticallyLinkedModuleNames() const
{
	TArray<FName> Names;
	for (const FStaticModule& Module : StaticModules)
	{
		Names.Add(FName(Module.Name));
	}
	return Names;
}

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
	for (const FLoadedModule& Loaded : LoadedModules)
	{
		if (Loaded.Name == ModuleName)
		{
			return Loaded.Module;
		}
	}
	return nullptr;
}

bool FModuleManager::IsModuleLoaded(FName ModuleName) const
{
	return GetModule(ModuleName) != nullptr;
}

IModuleInterface* FModuleManager::LoadModule(FName ModuleName)
{
	if (IModuleInterface* Loaded = GetModule(ModuleName))
	{
		return Loaded;
	}
	// When two registrations share a name, the first one is used.
	for (const FStaticModule& Module : StaticModules)
	{
		if (FName(Module.Name) == ModuleName)
		{
			IModuleInterface* Created = Module.Initializer();
			// Listed before StartupModule runs, so a module that is asked for again during its own
			// start-up, directly or through another module, yields this object and not a second
			// one.
			LoadedModules.Add(FLoadedModule{ModuleName, Created});
			Created->StartupModule();
			return Created;
		}
	}
	return nullptr;
}

IModuleInterface& FModuleManager::LoadModuleChecked(FName ModuleName)
{
	IModuleInterface* Module = LoadModule(ModuleName);
	checkf(Module, TEXT("Module %s is not linked into this program"), *ModuleName.ToString());
	return *Module;
}

void FModuleManager::LoadAllStaticallyLinkedModules()
{
	// Goes by index because a StartupModule may register further modules, which grows the array
	// during the loop.
	for (int32 Index = 0; Index < StaticModules.Num(); ++Index)
	{
		LoadModule(FName(StaticModules[Index].Name));
	}
}

void FModuleManager::UnloadModulesAtShutdown()
{
	while (!LoadedModules.IsEmpty())
	{
		// Taken off the list before its callbacks run, so GetModule no longer finds it; a module
		// loaded by a callback is drained by this same loop.
		FLoadedModule Loaded = LoadedModules.Pop();
		Loaded.Module->PreUnloadCallback();
		Loaded.Module->ShutdownModule();
		delete Loaded.Module;
	}
}

FString FModuleManager::GetProjectName() const
{
	FString Name;
	if (ProjectNameBuffer)
	{
		for (const WIDECHAR* Char = ProjectNameBuffer; *Char; ++Char)
		{
			Name += TCHAR(*Char < 128 ? *Char : '?');
		}
	}
	return Name;
}
