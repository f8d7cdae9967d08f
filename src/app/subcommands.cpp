#include "app/subcommands.h"

#include "app/maintenance_commands.h"
#include "maintenance/demo_command.h"
#include "stats/stat_command.h"

// A subsystem offering a subcommand provides a function returning its Subcommand (name, help
// texts, options and runner); adding it here is all the command line needs.
QList<Subcommand> Subcommands::all()
{
    return {
        demoCommand(),
        StatCommand::subcommand(),
        MaintenanceCommands::backupSubcommand(),
        MaintenanceCommands::restoreSubcommand(),
        MaintenanceCommands::importSubcommand(),
    };
}
